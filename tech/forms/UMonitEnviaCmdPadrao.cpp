// The command window: its controls, how it fills itself, and the parts of a composite command.
#include "tech/forms/UMonitEnviaCmdPadrao.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "core/forms/RegisterCommon.h"
#include "core/lib/AppIdentity.h"
#include "core/lib/UDireitosAcesso.h"
#include "core/lib/USQL.h"
#include "core/lib/USessao.h"
#include "core/lib/UVerificaEnvio.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/data/DataSet.h"
#include "tech/forms/ControlesJanela.h"
#include "tech/forms/PainelParametros.h"
#include "tech/forms/UFuncIntegracaoTelas.h"

namespace kdv::tech {

namespace {

using data::ConnectionFamily;
using data::DataSet;

constexpr int kMargem = 8;
constexpr int kAlturaMemo = 88;
constexpr int kLarguraLista = 40;  // characters

// A text the engine compares as the empty text, never as NULL.
QString naoNulo(const QString& texto) {
    return texto.isNull() ? QStringLiteral("") : texto;
}

}  // namespace

// WHERE is written in every case, so condicoes needs at least one entry, and valores must hold
// CDCLI for the join besides the values the conditions name. The LEFT JOIN removes nothing: it
// fills cdCMDNaoPermitido for commands withheld from the customer and leaves it NULL for the
// others. A command ABRIR with flTipo 1 is described as "ABRIR - (COMPOSTO)".
QString ConsultaComandos::sql() const {
    return QStringLiteral(
               "SELECT C.cdComando, C.dsCmd, C.flTipo AS FLTIPO, C.flSupervisor, "
               "C.flVisualizaCMDComposto, C.flSitBloqueio, C.flSitBau, C.flSitDesengate, "
               "C.flSitSireneLed, C.flAlerta, E.cdEmpRastrea, E.nrNivelOBC, E.dsCmdBin, "
               "E.flSuporteConf, E.cdCmdEmpRastr, N.cdCMD AS cdCMDNaoPermitido, CASE WHEN C.flTipo "
               "= 1 THEN "
               "CONCAT(C.dsCmd, ' - ', '(COMPOSTO)') ELSE C.dsCmd END AS DESCRICAO FROM CMD C "
               "(NOLOCK) INNER JOIN CMDEMPRASTR E (NOLOCK) ON E.cdComando = C.cdComando LEFT "
               "JOIN CliCMDNaoPerm N (NOLOCK) ON N.cdCMD = C.cdComando AND N.cdCli = :CDCLI "
               "WHERE ") +
           condicoes.join(QStringLiteral(" AND ")) + QStringLiteral(" ORDER BY ") + ordem;
}

// Writes the list as bound markers, not as values inside the SQL text. With the prefix NL, fora
// set and the values 5 and 9, the condition is "C.cdComando NOT IN (:NL0, :NL1)", with NL0 = 5 and
// NL1 = 9. The list must not be empty, since IN () is not valid SQL, and two lists in one query
// need different prefixes or their markers would collide.
void ConsultaComandos::emLista(const QString& coluna, const QVariantList& lista,
                               const QString& prefixo, bool fora) {
    QStringList marcas;
    for (qsizetype i = 0; i < lista.size(); ++i) {
        const QString nome = prefixo + QString::number(i);
        marcas << QLatin1Char(':') + nome;
        valores.set(nome, lista[i]);
    }
    condicoes << coluna + (fora ? QStringLiteral(" NOT IN (") : QStringLiteral(" IN (")) +
                     marcas.join(QStringLiteral(", ")) + QLatin1Char(')');
}

TfrmMonitEnviaCmdPadrao::TfrmMonitEnviaCmdPadrao(QWidget* owner,
                                                 const DescricaoJanelaComando& descricao)
    : TechnologyWindow(owner), descricao_(descricao) {
    setObjectName(QString::fromUtf8(descricao.classe).mid(1));  // "frmMonitEnviaCmd..."
    setWindowTitle(QString::fromUtf8(descricao.titulo));
    QWidget* area = client();

    const ControlesVeiculo topo = CriaControlesVeiculo(area, QString::fromUtf8(descricao.cabecalho),
                                                       QStringLiteral("Comando"), 214);
    Label3 = topo.cabecalho;
    dfPlaca = topo.dfPlaca;
    dfEndRast = topo.dfEndRast;

    qryAux = new DataSet(ConnectionFamily::Bde, QStringLiteral("db"), this);
    qryAux->setObjectName(QStringLiteral("qryAux"));
    ADOQueryAux = new DataSet(ConnectionFamily::Ado, QStringLiteral("AdoDbGeral"), this);
    ADOQueryAux->setObjectName(QStringLiteral("ADOQueryAux"));
    QueryCmd = new DataSet(ConnectionFamily::Ado, QStringLiteral("AdoDbGeral"), this);
    QueryCmd->setObjectName(QStringLiteral("QueryCmd"));
    qyCMDComposto = new DataSet(ConnectionFamily::Bde, QStringLiteral("db"), this);
    qyCMDComposto->setObjectName(QStringLiteral("qyCMDComposto"));

    cmbCmd = new controls::DBLookupComboBox(area);
    cmbCmd->setObjectName(QStringLiteral("cmbCmd"));
    // The box takes its key from cdcomando and its text from DESCRICAO, the alias made in
    // ConsultaComandos::sql, so whatever query fills QueryCmd has to give both columns.
    cmbCmd->setListSource(QueryCmd, QStringLiteral("cdcomando"), QStringLiteral("DESCRICAO"));
    cmbCmd->setDropDownOnTyping(true);
    if (descricao.teclaLimpaLista)
        cmbCmd->setClearKey(Qt::Key_Delete);
    cmbCmd->view()->setMinimumWidth(cmbCmd->fontMetrics().averageCharWidth() * kLarguraLista);

    ckConf = new QCheckBox(QStringLiteral("Confirmar"), area);
    ckConf->setObjectName(QStringLiteral("ckConf"));
    ckConf->hide();

    wwdbgdCMDComposto = new controls::DBGrid(area);
    wwdbgdCMDComposto->setObjectName(QStringLiteral("wwdbgdCMDComposto"));
    wwdbgdCMDComposto->setDataSet(qyCMDComposto);
    wwdbgdCMDComposto->dataModel()->setColumns(
        {{QStringLiteral("dsCmd"), QString::fromUtf8(descricao.tituloPartes)}});
    wwdbgdCMDComposto->verticalHeader()->hide();
    wwdbgdCMDComposto->setWordWrap(false);
    wwdbgdCMDComposto->hide();

    if (descricao.exibeLembrete)
        mmLembrete = CriaMemoLembrete(area);
    // Made after the memo because the panel may take the memo in. When it does, lembreteNoPainel_
    // keeps posicionaControles from placing the memo itself.
    if (descricao.painel) {
        painel = descricao.painel();
        painelWidget = painel->cria(area);
        lembreteNoPainel_ = mmLembrete && painel->acolheLembrete(mmLembrete);
    }

    pbEnviaCmd =
        forms::newButton(area, "pbEnviaCmd", QStringLiteral("Envia &Cmd"), "Envia Comando");
    pbRetorna = forms::newButton(area, "pbRetorna", QStringLiteral("&Retornar"), "Retornar");
    setCancelButton(pbRetorna);

    forms::connectGuarded(pbEnviaCmd, this, [this] { pbEnviaCmdClick(); });
    forms::connectGuarded(pbRetorna, this, [this] { pbRetornaClick(); });
    // An exception must not leave a slot and pass through Qt's signal delivery, so the handler
    // runs inside guarded.
    connect(cmbCmd, &controls::DBLookupComboBox::keyValueChanged, this,
            [this] { forms::guarded([this] { cmbCmdChange(); }); });

    // Comes after the controls are made, since posicionaControles uses them without a test; only
    // the memo and the panel may be missing. The window starts in the layout without parts, as no
    // command is chosen yet.
    posicionaControles(descricao.tamanhos.semPartes, descricao.tamanhos.topoSemPartes);
    // The operator types the command's name at once; the plate and tracker are only shown.
    cmbCmd->setFocus();
}

TfrmMonitEnviaCmdPadrao::~TfrmMonitEnviaCmdPadrao() = default;

// The company code used in the queries. It differs from codigoEscritor when codigo is neither
// DoAbridor nor Proprio: with a technology set, the queries then use that technology's code while
// codigoEscritor answers the opener's. Without a technology both answer the opener's.
int TfrmMonitEnviaCmdPadrao::codigoConsultas() const {
    if (descricao_.codigo == CodigoEmpresaJanela::DoAbridor || !descricao_.tecnologia)
        return CdEmpRastrea;
    return CodigoEmpresa(*descricao_.tecnologia);
}

int TfrmMonitEnviaCmdPadrao::codigoEscritor() const {
    if (descricao_.codigo == CodigoEmpresaJanela::Proprio && descricao_.tecnologia)
        return CodigoEmpresa(*descricao_.tecnologia);
    return CdEmpRastrea;
}

// The order of the steps matters: Administrador and NivelComFirmware are read before the list
// because consultaComandos builds its conditions from them. The description's check runs at one of
// two moments, either before these reads or once the list is loaded, when it can also look at the
// commands found.
bool TfrmMonitEnviaCmdPadrao::Inicializa() {
    using Momento = VerificacaoAbertura::Momento;
    const VerificacaoAbertura& abertura = descricao_.abertura;
    Retorno = 0;
    PodeReenviar = false;
    CodigoVeiculo = 0;
    dfEndRast->setText(EndRastr);
    dfPlaca->setText(NrPlaca);
    if (descricao_.leVeiculo)
        leVeiculo();
    if (abertura.verifica && abertura.momento == Momento::AntesDoAdministrador &&
        !abertura.verifica(*this))
        return false;
    leAdministrador();
    if (descricao_.nivel == CondicaoNivel::NivelComFirmware)
        leFirmware();
    // A description with its own source replaces the standard query altogether, and its source can
    // also stop the opening by answering false.
    if (descricao_.fonteLista) {
        if (!descricao_.fonteLista(*this))
            return false;
    } else {
        abreListaComandos(consultaComandos());
    }
    if (abertura.verifica && abertura.momento == Momento::DepoisDaLista &&
        !abertura.verifica(*this))
        return false;
    if (mmLembrete && !Lembrete.isEmpty())
        ExibeLembrete(mmLembrete, Lembrete);
    if (descricao_.lePodeReenviar)
        PodeReenviar = PossuiDireitoAcesso(QStringLiteral("300001029"));

    QString cabecalho = QString::fromUtf8(descricao_.cabecalho);
    // Each suffix whose technology matches the opener's company is added, in the description's
    // order. The text is rebuilt from the plain heading, so running Inicializa again does not add
    // a suffix twice.
    for (const SufixoCabecalho& s : descricao_.sufixos)
        if (EhTecnologia(CdEmpRastrea, s.tecnologia))
            cabecalho += QString::fromUtf8(s.sufixo);
    Label3->setText(cabecalho);
    // Has to follow ExibeLembrete, because the layout chosen depends on whether the memo is
    // hidden.
    MostraComandosIntegrados();
    return true;
}

void TfrmMonitEnviaCmdPadrao::leVeiculo() {
    if (SelectSQL(*qryAux,
                  QStringLiteral("SELECT CDVEIC FROM VEICULO (NOLOCK) WHERE NRPLACA = :NRPLACA"),
                  db::Params{{QStringLiteral("NRPLACA"), NrPlaca}}) &&
        !qryAux->isEmpty())
        CodigoVeiculo = int(qryAux->field(0)->asInteger());
}

// Some companies offer commands per level and firmware of the unit.
void TfrmMonitEnviaCmdPadrao::leFirmware() {
    QString firmware;
    // Tracker and plate must match in the same row. Level 3 with firmware 2.1 gives "3;2.1"; when
    // no row is found the separator still stands, giving "3;".
    if (SelectSQL(*qryAux,
                  QStringLiteral("SELECT nrVersaoFirmware FROM VEICULO (NOLOCK) WHERE "
                                 "cdEnderRastr = :CDENDERRASTR AND nrPlaca = :NRPLACA"),
                  db::Params{{QStringLiteral("CDENDERRASTR"), EndRastr},
                             {QStringLiteral("NRPLACA"), NrPlaca}}) &&
        !qryAux->isEmpty())
        firmware = qryAux->field(0)->asString();
    NivelComFirmware = NivelOBC + QLatin1Char(';') + firmware;
}

void TfrmMonitEnviaCmdPadrao::leAdministrador() {
    // A failed query counts like an operator who is no administrator, so in doubt the supervisor
    // commands stay hidden.
    Administrador =
        AdoSelectSQL(*ADOQueryAux,
                     QStringLiteral("SELECT CDOP FROM OP (NOLOCK) WHERE CDOP = :CDOP AND "
                                    "FLADMINISTRADOR = 1"),
                     true, db::Params{{QStringLiteral("CDOP"), CodigoUsuario().toInt()}}) &&
        !ADOQueryAux->isEmpty();
}

// Serves both the command list and the parts of a composite command: coluna names the level column
// of the query at hand, and partes tells nivelAplicavel which of the two is asking. When the level
// does not apply, neither a condition nor a value is added.
void TfrmMonitEnviaCmdPadrao::condicaoNivel(const QString& coluna, ConsultaComandos& consulta,
                                            bool partes) const {
    if (descricao_.nivelAplicavel && !descricao_.nivelAplicavel(*this, partes))
        return;
    switch (descricao_.nivel) {
        case CondicaoNivel::Nenhuma:
            return;
        case CondicaoNivel::NivelOBC:
            consulta.condicoes << coluna + QStringLiteral(" = :NIVEL");
            break;
        case CondicaoNivel::NivelComFirmware:
            // Commands kept for the level alone stay on offer beside those for the exact firmware:
            // with level 3 and firmware 2.1, both "3;2.1" and "3" match. The brackets are needed
            // because the conditions are joined with AND, which binds tighter than OR.
            consulta.condicoes
                << QStringLiteral("(%1 = :NIVELFIRMWARE OR %1 = :NIVEL)").arg(coluna);
            consulta.valores.set(QStringLiteral("NIVELFIRMWARE"), NivelComFirmware);
            break;
    }
    // A level never set is bound as the empty text. Compared with NULL, the equals sign would
    // match no row, not even one whose level is empty.
    consulta.valores.set(QStringLiteral("NIVEL"), naoNulo(NivelOBC));
}

ConsultaComandos TfrmMonitEnviaCmdPadrao::consultaComandos() {
    ConsultaComandos c;
    c.condicoes << QStringLiteral("E.cdEmpRastrea = :CDEMPRASTREA");
    c.valores.set(QStringLiteral("CDEMPRASTREA"), codigoConsultas());
    // Set whether or not a customer filter is added below, because the join in
    // ConsultaComandos::sql names CDCLI too.
    c.valores.set(QStringLiteral("CDCLI"), CdCli);
    if (!Administrador)
        c.condicoes << QStringLiteral("C.flSupervisor <> 1");  // a NULL flag hides it as well

    // The customer's commands withheld: on his logistics trips, or those he asked not to get,
    // unless the operator holds the right to see them.
    if (descricao_.filtroLogistica && lib::ViagemLogistica(CdMonit, CdViag)) {
        if (!PossuiDireitoAcesso(QStringLiteral("300001088")))
            c.condicoes << QStringLiteral(
                "C.cdComando NOT IN (SELECT L.cdCMD FROM CMDNaoPermitidosLogistica L (NOLOCK) "
                "WHERE L.cdCli = :CDCLI)");
    } else if (!PossuiDireitoAcesso(QStringLiteral("300001082"))) {
        c.condicoes << QStringLiteral(
            "C.cdComando NOT IN (SELECT P.cdCMD FROM CliCMDNaoPerm P (NOLOCK) WHERE P.cdCli = "
            ":CDCLI)");
    }

    condicaoNivel(QStringLiteral("E.nrNivelOBC"), c, false);

    // The test keeps emLista from being given an empty list.
    if (!descricao_.nuncaListados.empty()) {
        QVariantList nunca;
        for (const int codigo : descricao_.nuncaListados)
            nunca << codigo;
        c.emLista(QStringLiteral("C.cdComando"), nunca, QStringLiteral("NL"), true);
    }
    return c;
}

void TfrmMonitEnviaCmdPadrao::abreListaComandos(const ConsultaComandos& consulta) {
    AdoSelectSQL(*QueryCmd, consulta.sql(), true, consulta.valores);
}

void TfrmMonitEnviaCmdPadrao::cmbCmdChange() {
    // The panel learns of the new command before the layout is redone, because posicionaControles
    // asks the panel for its size.
    if (painel)
        painel->comandoEscolhido(comandoEscolhido());
    MostraComandosIntegrados();
}

ComandoEscolhido TfrmMonitEnviaCmdPadrao::comandoEscolhido() const {
    ComandoEscolhido c;
    c.textoLista = cmbCmd->currentText();
    // The record fields come from the current row of QueryCmd, which stands for the choice only
    // while the box holds a key. Without a key, or with a list that is closed or empty, only
    // textoLista is filled.
    if (QueryCmd->isActive() && !QueryCmd->isEmpty() && !cmbCmd->keyValue().isNull()) {
        c.textoRegistro = QueryCmd->fieldByName(QStringLiteral("dsCmdBin")).asString();
        c.cdComando = int(QueryCmd->fieldByName(QStringLiteral("cdComando")).asInteger());
        c.cdCmdEmpRastr = QueryCmd->fieldByName(QStringLiteral("cdCmdEmpRastr")).asString();
    }
    return c;
}

// The control that sits below the parts grid: the panel when there is one, otherwise the memo, and
// null when the description asks for neither.
QWidget* TfrmMonitEnviaCmdPadrao::elementoInferior() const {
    if (painelWidget)
        return painelWidget;
    return mmLembrete;
}

void TfrmMonitEnviaCmdPadrao::MostraComandosIntegrados() {
    bool mostra = false;
    if (QueryCmd->isActive() && !QueryCmd->isEmpty() && !cmbCmd->keyValue().isNull() &&
        QueryCmd->fieldByName(QStringLiteral("flVisualizaCMDComposto")).asInteger() == 1) {
        // Only collects conditions and values here; its sql() is not used, since the parts come
        // from another SELECT. The level condition is applied to P, the composite's own row,
        // instead of E.
        ConsultaComandos partes;
        partes.valores.set(QStringLiteral("CDEMPRASTREA"), codigoConsultas());
        partes.valores.set(QStringLiteral("CDCMD"),
                           QueryCmd->fieldByName(QStringLiteral("cdComando")).value());
        condicaoNivel(QStringLiteral("P.nrNivelOBC"), partes, true);
        QString sql = QStringLiteral(
            "SELECT C.dsCmd FROM CMDCOMPOSTO P (NOLOCK) INNER JOIN CMD C (NOLOCK) ON "
            "C.cdComando = P.cdCmdSimples WHERE P.cdEmpRastrea = :CDEMPRASTREA AND P.cdCmd = "
            ":CDCMD");
        for (const QString& condicao : partes.condicoes)
            sql += QStringLiteral(" AND ") + condicao;
        SelectSQL(*qyCMDComposto, sql, partes.valores);
        // Without a width of its own the column is as wide as its texts.
        if (descricao_.larguraPartes)
            wwdbgdCMDComposto->setColumnWidth(
                0, wwdbgdCMDComposto->fontMetrics().averageCharWidth() * kLarguraLista);
        else
            wwdbgdCMDComposto->resizeColumnToContents(0);
        mostra = true;
    }
    wwdbgdCMDComposto->setVisible(mostra);
    const QWidget* inferior = elementoInferior();
    const TamanhosJanela& t = descricao_.tamanhos;
    // isHidden is asked rather than isVisible because Inicializa comes here before the window is
    // shown, when isVisible would be false for every child. With the grid and a lower control both
    // present, the lower control moves down to topoComPartes.
    if (mostra && inferior && !inferior->isHidden())
        posicionaControles(t.comPartes, t.topoComPartes);
    else if (mostra && !t.comPartesSemInferior.isEmpty())
        posicionaControles(t.comPartesSemInferior, t.topoSemPartes);
    else
        posicionaControles(t.semPartes, t.topoSemPartes);
}

// Places every control for one layout. topo moves only the memo and the panel; the buttons are
// measured from the right and bottom edges, so they follow the size given.
void TfrmMonitEnviaCmdPadrao::posicionaControles(QSize tamanho, int topo) {
    const TamanhosJanela& t = descricao_.tamanhos;
    const int largura = tamanho.width() - 2 * kMargem;
    Label3->setGeometry(kMargem, 6, largura, 24);
    cmbCmd->setGeometry(214, 50, tamanho.width() - 214 - kMargem, 23);
    ckConf->move(kMargem, 76);
    // The grid takes the band between the two tops, less a gap of 6: tops of 100 and 190 give it a
    // height of 84. Its place is the same in every layout, and only its width changes.
    wwdbgdCMDComposto->setGeometry(kMargem, t.topoSemPartes, largura,
                                   t.topoComPartes - t.topoSemPartes - 6);
    if (mmLembrete && !lembreteNoPainel_)
        mmLembrete->setGeometry(kMargem, topo, largura, kAlturaMemo);
    if (painelWidget)
        painelWidget->setGeometry(QRect(QPoint(kMargem, topo), painel->tamanho(largura)));
    pbEnviaCmd->setGeometry(tamanho.width() - 2 * (90 + kMargem), tamanho.height() - 34, 90, 26);
    pbRetorna->setGeometry(tamanho.width() - 90 - kMargem, tamanho.height() - 34, 90, 26);
    setFixedSize(tamanho);
}

void TfrmMonitEnviaCmdPadrao::pbRetornaClick() {
    Retorno = 0;
    closeForm();
}

// The file named by apagaAoFechar, if the description has one, is looked for in the program's
// directory. QFile::remove just answers false when it is not there, so closing without the file is
// harmless.
void TfrmMonitEnviaCmdPadrao::FormClose() {
    QueryCmd->close();
    if (descricao_.apagaAoFechar)
        QFile::remove(QDir(AppIdentity::instance().programDir())
                          .filePath(QLatin1String(descricao_.apagaAoFechar)));
}

}  // namespace kdv::tech
