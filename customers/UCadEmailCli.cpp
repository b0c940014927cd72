/*
 * Maintains the e-mail recipients of customers by e-mail type, optionally narrowed by carrier,
 * city or state, along with the non-conformity types linked to each e-mail type. Choosing a
 * customer or pressing search sets the parameters from which reabreLinhas fills QueryPri, and that
 * dataset's signals refresh the counter, the row buttons, the link lists and the memo. Row edits
 * wait in QueryPri and link edits in DadosTipoEmailNConf until pbSalvaClick has gravaTudo write
 * both in one transaction. The constructor builds and wires the widgets without reading data, so
 * Inicializa has to follow it, after CdCliente is set if a customer is to be preselected.
 */
#include "customers/UCadEmailCli.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>

#include "core/forms/Carimbos.h"
#include "core/forms/Exportacao.h"
#include "core/forms/SubCadastro.h"
#include "core/lib/UErroBanco.h"
#include "core/lib/USQL.h"
#include "customers/uCadTipoEmailNConf.h"
#include "customers/uConEmailCli.h"
#include "customers/uConHistTipoEmailNConf.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/controls/DBMemo.h"
#include "platform/controls/FormHelpers.h"
#include "platform/controls/WheelAsArrowKeys.h"
#include "platform/db/Connection.h"
#include "platform/forms/Forms.h"

using kdv::data::DataSet;
using kdv::data::DataSetState;
using kdv::db::Params;
using kdv::ui::MsgButton;
using kdv::ui::MsgIcon;

namespace {

// These captions also serve as identifiers: ordemEmails, the cell clearing and the export find a
// column by its caption. Rewording one that is narrowed by requires the same change in
// kEstreitamentos, or the clear button stops recognising the column.
const QString kTitTipo = QStringLiteral("Tipo de Email *");
const QString kTitGer = QStringLiteral("Ger. Conta");
const QString kTitTransp = QStringLiteral("Transportadora *");
const QString kTitCidOrig = QStringLiteral("Cidade Origem *");
const QString kTitUfOrig = QStringLiteral("UF Orig.");
const QString kTitCidDest = QStringLiteral("Cidade Destino *");
const QString kTitUfDest = QStringLiteral("UF Dest.");
const QString kTitNConf = QStringLiteral("N.Conf.");

const QString kSemTipo = QStringLiteral("Não é possível inserir um e-mail sem o tipo de email.");
const QString kAtencao = QStringLiteral("Atenção!");

// Carrier, cities, states and account manager are joined with LEFT OUTER, so a row that leaves
// them null is still listed; type and customer must exist. The text ends before WHERE because
// descricaoEmails and selectEmails append different conditions.
const QString kSelect = QStringLiteral(
    "SELECT E.cdEmailCli, E.cdTpEmail, E.CdCli, E.dsEmail, E.cdTransp, E.cdCidOrig, "
    "E.cdUFOrig, E.cdCidDest, E.cdUFDest, E.CdOp, E.dtIncl, E.dtAlter, T.dsTipoEmail, "
    "O.DSNOMEOP AS dsnomeop, TR.dsNome AS dsNomeTransp, dbo.RetornaCidadeUF(E.cdCidOrig) AS "
    "CidadeUFOrig, CO.DSNOMECID AS dsNomeCidOrig, UO.dsSiglaUF AS dsSiglaUfOrig, "
    "dbo.RetornaCidadeUF(E.cdCidDest) AS CidadeUFDest, CD.DSNOMECID AS dsNomeCidDest, "
    "UD.dsSiglaUF AS dsSiglaUfDest FROM emailcliente E (NOLOCK) INNER JOIN CADASTROPFJ P "
    "(NOLOCK) ON P.CdPFJ = E.CdCli INNER JOIN TipoEmail T (NOLOCK) ON T.CdTpEmail = E.cdTpEmail "
    "INNER JOIN CLIENTE C (NOLOCK) ON C.cdcli = E.CdCli LEFT OUTER JOIN CADASTROPFJ TR (NOLOCK) "
    "ON TR.CdPFJ = E.cdTransp LEFT OUTER JOIN CIDADE CO (NOLOCK) ON CO.cdCid = E.cdCidOrig LEFT "
    "OUTER JOIN CIDADE CD (NOLOCK) ON CD.cdCid = E.cdCidDest LEFT OUTER JOIN estado UO (NOLOCK) "
    "ON UO.cdUF = E.cdUFOrig LEFT OUTER JOIN estado UD (NOLOCK) ON UD.cdUF = E.cdUFDest LEFT "
    "OUTER JOIN OP O (NOLOCK) ON O.CDOP = C.cdOpGerConta");

// LISTA takes the codes as one comma-separated text, such as "5,12", in the form
// carregaListasTipoEmailNConf produces. gravaTudo also sends it empty for a type left without
// e-mail.
const QString kGravaLinks = QStringLiteral(
    "EXEC TabSPGravaTipoEmailNConf @cdCli = :CDCLI, @cdOp = :CDOP, @cdTpEmail = :CDTPEMAIL, "
    "@dsTpNConf = :LISTA");

// The row's columns narrowing the list, with the names the cell-clearing question gives them.
struct Estreitamento {
    // titulo is compared with the column's caption and campo with its field, both read as Latin-1,
    // whereas nome is read as UTF-8 for the question.
    const char* titulo;
    const char* campo;
    const char* nome;
};
// A column missing from this table cannot be emptied with the clear button, which keeps the
// mandatory e-mail type out of its reach. pbSalvaClick runs over the same table to see whether a
// new row is narrowed at all.
const Estreitamento kEstreitamentos[] = {
    {"Transportadora *", "cdTransp", "Transportadora"},
    {"Cidade Origem *", "cdCidOrig", "Cidade de Origem"},
    {"UF Orig.", "cdUFOrig", "UF de Origem"},
    {"Cidade Destino *", "cdCidDest", "Cidade de Destino"},
    {"UF Dest.", "cdUFDest", "UF de Destino"},
};

// Describes the row list for SubCadastro: statements, key, choice sets and columns. Two positions
// matter to the window's code: the e-mail type must stay first and N.Conf. last.
kdv::forms::DescricaoSubCadastro descricaoEmails() {
    using kdv::forms::ColunaSubCadastro;
    kdv::forms::DescricaoSubCadastro d;
    d.nome = QStringLiteral("EmailCliente");
    // A condition that is false for any row gives an open dataset with its fields but no records,
    // so the grid has its structure before a customer is picked.
    d.select = kSelect + QStringLiteral(" WHERE 1 = 0");
    // cdEmailCli is not in the list, so the table itself has to supply the key of a new row. The
    // joined names are left out here and in the UPDATE as well, since they belong to other tables.
    d.insert = QStringLiteral(
        "INSERT INTO emailcliente (cdTpEmail, CdCli, dsEmail, cdTransp, cdCidOrig, cdUFOrig, "
        "cdCidDest, cdUFDest, CdOp, dtIncl, dtAlter) VALUES (:cdTpEmail, :CdCli, :dsEmail, "
        ":cdTransp, :cdCidOrig, :cdUFOrig, :cdCidDest, :cdUFDest, :CdOp, :dtIncl, :dtAlter)");
    d.update = QStringLiteral(
        "UPDATE emailcliente SET cdTpEmail = :cdTpEmail, CdCli = :CdCli, dsEmail = :dsEmail, "
        "cdTransp = :cdTransp, cdCidOrig = :cdCidOrig, cdUFOrig = :cdUFOrig, cdCidDest = "
        ":cdCidDest, cdUFDest = :cdUFDest, CdOp = :CdOp, dtIncl = :dtIncl, dtAlter = :dtAlter "
        "WHERE cdEmailCli = :OLD_cdEmailCli");
    d.exclusao = QStringLiteral("DELETE FROM emailcliente WHERE cdEmailCli = :OLD_cdEmailCli");
    d.chave = QStringLiteral("cdEmailCli");
    // Transp is the one choice set with a parameter: it lists the carriers of a single customer
    // and must be reopened when the customer changes. Cidades leaves out cities whose
    // FLDESATIVARCIDADE is 1, with null counting as 0.
    d.escolhas = {
        {QStringLiteral("TipoEmail"),
         QStringLiteral("SELECT CdTpEmail, dsTipoEmail FROM TipoEmail (NOLOCK) ORDER BY "
                        "dsTipoEmail"),
         QStringLiteral("CdTpEmail"), QStringLiteral("dsTipoEmail")},
        {QStringLiteral("Transp"),
         QStringLiteral("SELECT T.cdtransp AS CDTRANSP, P.dsNome AS DSNOME, T.DsEmailNConf AS "
                        "DSEMAILNCONF FROM TranspCli T (NOLOCK) INNER JOIN CADASTROPFJ P (NOLOCK) "
                        "ON P.CdPFJ = T.cdtransp WHERE T.cdcli = :CDCLI ORDER BY P.dsNome"),
         QStringLiteral("CDTRANSP"), QStringLiteral("DSNOME")},
        {QStringLiteral("Cidades"),
         QStringLiteral("SELECT cdCid AS cdcid, DSNOMECID AS dsNomeCid, "
                        "dbo.RetornaCidadeUF(cdCid) AS CidadeUF FROM CIDADE (NOLOCK) WHERE "
                        "ISNULL(FLDESATIVARCIDADE, 0) <> 1 ORDER BY DSNOMECID"),
         QStringLiteral("cdcid"), QStringLiteral("CidadeUF")},
        {QStringLiteral("Estados"),
         QStringLiteral("SELECT cdUF AS cdUf, dsNomeUF AS dsNomeUf, dsSiglaUF AS dsSiglaUf FROM "
                        "estado (NOLOCK) ORDER BY dsNomeUF"),
         QStringLiteral("cdUf"), QStringLiteral("dsSiglaUf")},
    };
    // escolha names the choice set, mostra the row field shown in place of the code, and copia the
    // pairs from choice field to row field. For an origin city, CidadeUF goes to CidadeUFOrig, so
    // the joined text on the row agrees with the new code before the list is read again.
    const auto coluna = [](const char* campo, const QString& titulo, const char* escolha,
                           const char* mostra, QList<std::pair<QString, QString>> copia) {
        ColunaSubCadastro c;
        c.campo = QLatin1String(campo);
        c.titulo = titulo;
        c.escolha = QLatin1String(escolha);
        c.mostra = QLatin1String(mostra);
        c.copia = std::move(copia);
        return c;
    };
    ColunaSubCadastro ger;
    ger.campo = QStringLiteral("dsnomeop");
    ger.titulo = kTitGer;
    ger.somenteLeitura = true;
    ColunaSubCadastro nconf;
    // The column needs a field to be bound to, but its computed value is an empty text, so the
    // cell stays blank and DelegadoNConf draws its picture there.
    nconf.campo = QStringLiteral("cdEmailCli");
    nconf.titulo = kTitNConf;
    nconf.calculada = [](const kdv::data::RecordView&) { return QVariant(QString()); };
    nconf.somenteLeitura = true;
    // QueryPriBeforePost sends the cursor to column 0 when the type is missing, and colunaNConf
    // takes the last column as the one to click. Insert new columns between these two.
    d.colunas = {
        coluna("cdTpEmail", kTitTipo, "TipoEmail", "dsTipoEmail",
               {{QStringLiteral("dsTipoEmail"), QStringLiteral("dsTipoEmail")}}),
        ger,
        coluna("cdTransp", kTitTransp, "Transp", "dsNomeTransp",
               {{QStringLiteral("DSNOME"), QStringLiteral("dsNomeTransp")}}),
        coluna("cdCidOrig", kTitCidOrig, "Cidades", "CidadeUFOrig",
               {{QStringLiteral("CidadeUF"), QStringLiteral("CidadeUFOrig")},
                {QStringLiteral("dsNomeCid"), QStringLiteral("dsNomeCidOrig")}}),
        coluna("cdUFOrig", kTitUfOrig, "Estados", "dsSiglaUfOrig",
               {{QStringLiteral("dsSiglaUf"), QStringLiteral("dsSiglaUfOrig")}}),
        coluna("cdCidDest", kTitCidDest, "Cidades", "CidadeUFDest",
               {{QStringLiteral("CidadeUF"), QStringLiteral("CidadeUFDest")},
                {QStringLiteral("dsNomeCid"), QStringLiteral("dsNomeCidDest")}}),
        coluna("cdUFDest", kTitUfDest, "Estados", "dsSiglaUfDest",
               {{QStringLiteral("dsSiglaUf"), QStringLiteral("dsSiglaUfDest")}}),
        nconf,
    };
    return d;
}

// The "N.Conf." cell: a small picture 10 pixels from the left edge in every row, with its hint.
class DelegadoNConf : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // The base painting goes first because it draws background and selection; done afterwards
        // it would cover the picture.
        QStyledItemDelegate::paint(painter, option, index);
        // The side is at most 16 pixels and leaves 2 pixels of the row free. A row 20 high gives
        // 16 with an offset of (20 - 16) / 2 = 2, and one 14 high gives 12 with an offset of 1.
        const int lado = std::min(16, option.rect.height() - 2);
        const QIcon icone = option.widget->style()->standardIcon(QStyle::SP_FileDialogDetailedView);
        icone.paint(painter,
                    QRect(option.rect.left() + 10,
                          option.rect.top() + (option.rect.height() - lado) / 2, lado, lado));
    }
    // The hint is the same for any row, so the index is ignored. Returning true marks the event as
    // handled.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem&,
                   const QModelIndex&) override {
        QToolTip::showText(event->globalPos(),
                           QStringLiteral("Cadastrar tipos de não conformidade para o tipo de "
                                          "e-mail."),
                           view);
        return true;
    }
};

// The button belongs to pai, which deletes it. An empty dica leaves it without a hint.
QPushButton* botao(const QString& nome, const QString& texto, const QString& dica, QWidget* pai) {
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    b->setToolTip(dica);
    return b;
}

}  // namespace

namespace kdv::customers {

// Builds, for one customer, a map from e-mail type to the linked non-conformity codes and names. A
// type without links has no entry, which MostraNConf relies on, and a failed query gives an empty
// map.
ListasTipoEmailNConf carregaListasTipoEmailNConf(int cdCli) {
    ListasTipoEmailNConf listas;
    DataSet q(data::ConnectionFamily::Bde, QStringLiteral("db"));
    if (!SelectSQL(q,
                   QStringLiteral("SELECT L.cdTpEmail, L.cdTpNConf, N.dstiponconf FROM "
                                  "TipoEmailNConf L (NOLOCK) INNER JOIN TipoNConf N (NOLOCK) ON "
                                  "N.cdTpNConf = L.cdTpNConf WHERE L.cdCli = :CDCLI ORDER BY "
                                  "L.cdTpEmail, N.dstiponconf, L.cdTpNConf"),
                   Params{{QStringLiteral("CDCLI"), cdCli}}))
        return listas;
    // Two maps under the same key, because codes and names end up in different orders. With
    // "Atraso" as code 12 and "Falta" as code 5, the query yields the names in that order while
    // the codes become "5,12", so the two texts must not be paired by position.
    QMap<int, QList<int>> codigos;
    QMap<int, QStringList> nomes;
    for (q.first(); !q.eof(); q.next()) {
        const int tipo = q.fieldByName(QStringLiteral("cdTpEmail")).asInteger();
        codigos[tipo] << q.fieldByName(QStringLiteral("cdTpNConf")).asInteger();
        nomes[tipo] << q.fieldByName(QStringLiteral("dstiponconf")).asString().trimmed();
    }
    for (auto it = codigos.begin(); it != codigos.end(); ++it) {
        // Sorting runs on the numbers; as text, "12" would come before "5".
        std::sort(it->begin(), it->end());
        QStringList textos;
        for (int c : *it)
            textos << QString::number(c);
        listas.insert(it.key(), {textos.join(QLatin1Char(',')),
                                 nomes.value(it.key()).join(QStringLiteral(" / "))});
    }
    return listas;
}

// Turns a clicked caption into an ORDER BY list. Captions without a case of their own, such as the
// state columns, fall back to the carrier's name.
QString ordemEmails(const QString& titulo, bool descendente) {
    QString ordem = QStringLiteral("dsNomeTransp");
    if (titulo == kTitTipo)
        ordem = QStringLiteral("dsTipoEmail");
    else if (titulo == kTitCidOrig)
        ordem = QStringLiteral("dsNomeCidOrig, dsNomeTransp");
    else if (titulo == kTitCidDest)
        ordem = QStringLiteral("dsNomeCidDest, dsNomeTransp");
    return descendente ? ordem + QStringLiteral(" DESC") : ordem;
}

}  // namespace kdv::customers

// Handlers are connected after the widgets and lista_ exist, since they use them freely. The data
// sets are merely created here and are opened by Inicializa or on demand.
TfrmCadEmails::TfrmCadEmails(QWidget* owner) : TfrmCadBaseIP1(owner) {
    setObjectName(QStringLiteral("frmCadEmails"));
    setWindowTitle(QStringLiteral("Cadastro de Emails"));
    NomeTela = windowTitle();
    lTitulo->setText(windowTitle());
    pbNovo->hide();
    pbExclui->hide();
    pbImprime->setEnabled(false);

    // Both data sets get the window as parent and are deleted along with it.
    qryClientes = new DataSet(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"), this);
    qryClientes->setObjectName(QStringLiteral("qryClientes"));
    QueryGerConta = new DataSet(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"), this);
    QueryGerConta->setObjectName(QStringLiteral("QueryGerConta"));

    auto* vertical = new QVBoxLayout(Panel1);
    auto* topo = new QWidget(Panel1);
    auto* grade = new QGridLayout(topo);
    grade->setContentsMargins(0, 0, 0, 0);
    cmbCliente = new kdv::controls::DBLookupComboBox(topo);
    cmbCliente->setObjectName(QStringLiteral("cmbCliente"));
    cmbCliente->setListSource(qryClientes, QStringLiteral("cdcli"), QStringLiteral("dsnome"));
    cmbCliente->setMinimumWidth(320);
    dfCNPJ = new QLineEdit(topo);
    dfCNPJ->setObjectName(QStringLiteral("dfCNPJ"));
    // The mask adds the punctuation of the CNPJ to the plain digits set by EscolheCliente; the
    // blank after the semicolon is what unfilled positions show.
    dfCNPJ->setInputMask(QStringLiteral("99.999.999/9999-99; "));
    dfCNPJ->setReadOnly(true);
    dfCNPJ->setMinimumWidth(160);
    dfCodigo = new QLineEdit(topo);
    dfCodigo->setObjectName(QStringLiteral("dfCodigo"));
    dfCodigo->setReadOnly(true);
    btnLimpaCliente = botao(QStringLiteral("btnLimpaCliente"), QStringLiteral("X"), {}, topo);
    cmbGerConta = new kdv::controls::DBLookupComboBox(topo);
    cmbGerConta->setObjectName(QStringLiteral("cmbGerConta"));
    cmbGerConta->setListSource(QueryGerConta, QStringLiteral("cdop"), QStringLiteral("dsnomeop"));
    // Stays disabled until btnGerContaClick has loaded the managers and found at least one.
    cmbGerConta->setEnabled(false);
    btnGerConta = botao(QStringLiteral("btnGerConta"), QStringLiteral("..."), {}, topo);
    btnPesquisar = botao(QStringLiteral("btnPesquisar"), QStringLiteral("Pesquisar"),
                         QStringLiteral("Executa pesquisa de emails"), topo);
    auto* filtro = new QGroupBox(QStringLiteral("Selecione o Tipo de Filtro"), topo);
    auto* lf = new QVBoxLayout(filtro);
    rbFiltraTipo = new QRadioButton(QStringLiteral("Filtrar pelo Tipo de Email selecionado"));
    rbFiltraTipo->setObjectName(QStringLiteral("rbFiltraTipo"));
    rbDesfazFiltro = new QRadioButton(QStringLiteral("Desfazer filtro"));
    rbDesfazFiltro->setObjectName(QStringLiteral("rbDesfazFiltro"));
    // Checked before the toggled signal is connected, so this starting state does not run
    // FiltraTipo on a closed dataset.
    rbDesfazFiltro->setChecked(true);
    lf->addWidget(rbFiltraTipo);
    lf->addWidget(rbDesfazFiltro);
    btnAjuda = botao(QStringLiteral("btnAjuda"), QStringLiteral("?"),
                     QStringLiteral("Explicativo sobre a finalidade desta tela."), topo);
    grade->addWidget(new QLabel(QStringLiteral("Razão Social"), topo), 0, 0);
    grade->addWidget(new QLabel(QStringLiteral("CNPJ"), topo), 0, 2);
    grade->addWidget(new QLabel(QStringLiteral("Código"), topo), 0, 3);
    grade->addWidget(cmbCliente, 1, 0);
    grade->addWidget(btnLimpaCliente, 1, 1);
    grade->addWidget(dfCNPJ, 1, 2);
    grade->addWidget(dfCodigo, 1, 3);
    grade->addWidget(new QLabel(QStringLiteral("Filtrar pelo gerente da conta"), topo), 2, 0);
    grade->addWidget(cmbGerConta, 3, 0);
    grade->addWidget(btnGerConta, 3, 1);
    grade->addWidget(btnPesquisar, 3, 2);
    grade->addWidget(filtro, 0, 4, 4, 1);
    grade->addWidget(btnAjuda, 0, 5);
    grade->setColumnStretch(6, 1);
    vertical->addWidget(topo);

    auto* corpo = new QWidget(Panel1);
    vertical->addWidget(corpo, 1);
    // SubCadastro works on the base window's own QueryPri, so the base's posting hook and the list
    // act on the same rows. The operator is passed as a function and is therefore read when
    // needed, not frozen at construction.
    lista_ = new kdv::forms::SubCadastro(
        descricaoEmails(), corpo, [this] { return CodOperador; }, QueryPri);
    // Borrowed from lista_, not created here; AbreTiposNConf looks up the name of a type in it.
    QryTipoEmail = lista_->escolha(QStringLiteral("TipoEmail"));
    grdPri = lista_->grade();
    grdPri->setObjectName(QStringLiteral("grdPri"));
    // The window's own row buttons replace the list's "+" and "-".
    lista_->pbAdiciona()->hide();
    lista_->pbRemove()->hide();
    auto* linha = new QWidget(corpo);
    auto* lh = new QHBoxLayout(linha);
    lh->setContentsMargins(0, 0, 0, 0);
    btnAdiciona = botao(QStringLiteral("btnAdiciona"), QStringLiteral("+"),
                        QStringLiteral("Adicionar novo email"), linha);
    btnExclui = botao(QStringLiteral("btnExclui"), QStringLiteral("-"),
                      QStringLiteral("Excluir email selecionado"), linha);
    btnLimpaCelula = botao(QStringLiteral("btnLimpaCelula"), QStringLiteral("Limpar"),
                           QStringLiteral("Limpa o conteúdo da célula sob o cursor."), linha);
    btnCancela = botao(QStringLiteral("btnCancela"), QStringLiteral("Cancelar"),
                       QStringLiteral("Cancelar edição do e-mail"), linha);
    btnAplica = botao(QStringLiteral("btnAplica"), QStringLiteral("Aplicar"),
                      QStringLiteral("Aplicar alterações no e-mail incluído/editado"), linha);
    for (QPushButton* b : {btnAdiciona, btnExclui, btnLimpaCelula, btnCancela, btnAplica})
        lh->addWidget(b);
    lh->addStretch(1);
    lista_->corpo()->addWidget(linha);
    auto* baixo = new QWidget(corpo);
    auto* lb = new QGridLayout(baixo);
    lb->setContentsMargins(0, 0, 0, 0);
    mmEmails = new kdv::controls::DBMemo(baixo);
    mmEmails->setObjectName(QStringLiteral("mmEmails"));
    // The addresses are edited in this memo, bound to the current row, because dsEmail has no
    // column in the grid. The export has to add it separately for the same reason.
    mmEmails->setDataSource(QueryPri, QStringLiteral("dsEmail"));
    lblContador = new QLabel(QStringLiteral("Emails cadastrados: 0"), baixo);
    lblContador->setObjectName(QStringLiteral("lblContador"));
    mmNConf = new QPlainTextEdit(baixo);
    mmNConf->setObjectName(QStringLiteral("mmNConf"));
    mmNConf->setReadOnly(true);
    lb->addWidget(new QLabel(QStringLiteral("E-mails destinatários"), baixo), 0, 0);
    lb->addWidget(lblContador, 0, 1);
    lb->addWidget(new QLabel(QStringLiteral("Não conformidades"), baixo), 0, 2);
    lb->addWidget(mmEmails, 1, 0, 1, 2);
    lb->addWidget(mmNConf, 1, 2);
    lista_->corpo()->addWidget(baixo);
    btnHistorico = botao(QStringLiteral("btnHistorico"), QStringLiteral("Histórico"),
                         QStringLiteral("Consultar histórico tipos de não conformidade dos tipos "
                                        "de e-mail"),
                         this);
    btnExportar = botao(QStringLiteral("btnExportar"), QStringLiteral("Exportar"),
                        QStringLiteral("Exportar registros para o Excel"), this);
    btnHistorico->setEnabled(false);
    btnExportar->setEnabled(false);
    // The position of pbRetorna is looked up anew for each insertion, as the first one shifts it;
    // the result is history, export, return.
    if (auto* barra = qobject_cast<QBoxLayout*>(pbRetorna->parentWidget()->layout())) {
        barra->insertWidget(barra->indexOf(pbRetorna), btnHistorico);
        barra->insertWidget(barra->indexOf(pbRetorna), btnExportar);
    }

    using kdv::forms::connectGuarded;
    connectGuarded(btnLimpaCliente, this, [this] { btnLimpaClienteClick(); });
    connectGuarded(btnGerConta, this, [this] { btnGerContaClick(); });
    connectGuarded(btnPesquisar, this, [this] { PesquisaEmails(); });
    connectGuarded(btnAjuda, this, [this] { btnAjudaClick(); });
    connectGuarded(btnAdiciona, this, [this] { btnAdicionaClick(); });
    connectGuarded(btnExclui, this, [this] { btnExcluiClick(); });
    connectGuarded(btnLimpaCelula, this, [this] { btnLimpaCelulaClick(); });
    connectGuarded(btnCancela, this, [this] { btnCancelaClick(); });
    connectGuarded(btnAplica, this, [this] { btnAplicaClick(); });
    connectGuarded(btnHistorico, this, [this] { btnHistoricoClick(); });
    connectGuarded(btnExportar, this, [this] { btnExportarClick(); });
    // One connection covers both radio buttons: they exclude each other within the group box, so
    // choosing to undo the filter switches this one off and arrives here as false.
    connect(rbFiltraTipo, &QRadioButton::toggled, this,
            [this](bool on) { kdv::forms::guarded([this, on] { FiltraTipo(on); }); });
    connect(cmbCliente, &kdv::controls::DBLookupComboBox::keyValueChanged, this, [this] {
        kdv::forms::guarded([this] {
            // The search runs before cmbClienteExit stores the new CdCliente, so the order matters
            // for the add button, which cmbClienteExit enables at the end.
            EscolheCliente();
            cmbClienteExit();
        });
    });
    connect(grdPri->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int c) { kdv::forms::guarded([this, c] { OrdenaPorTitulo(c); }); });
    // The viewport receives the mouse events and the grid itself the keys, so the filter is needed
    // on both.
    grdPri->viewport()->installEventFilter(this);
    grdPri->installEventFilter(this);
    // Setting a delegate does not hand over ownership in Qt; the grid as parent is what deletes
    // it.
    grdPri->setItemDelegateForColumn(colunaNConf(), new DelegadoNConf(grdPri));

    connect(QueryPri, &DataSet::afterScroll, this, [this] { MostraNConf(); });
    connect(QueryPri, &DataSet::stateChanged, this, [this] { atualizaBotoesLinha(); });
    connect(QueryPri, &DataSet::afterOpen, this, [this] {
        // An opening replaces the link lists with those of the customer in the current row, or
        // loads for customer 0 when there are no rows. During a save this is skipped, and the
        // lists just written stay in memory.
        if (!reabrindoNaSalva_)
            DadosTipoEmailNConf = kdv::customers::carregaListasTipoEmailNConf(
                QueryPri->isEmpty() ? 0
                                    : QueryPri->fieldByName(QStringLiteral("CdCli")).asInteger());
        atualizaContador();
        MostraNConf();
    });
    connect(QueryPri, &DataSet::afterPost, this, [this] {
        Modificado = true;
        atualizaContador();
        // A type that has a row again must leave TiposEmailSemEmail, or the save would send an
        // empty link list for it.
        ControlaTiposSemEmail(QueryPri->fieldByName(QStringLiteral("cdTpEmail")).asInteger());
    });
    // A new row needs CdCli for the INSERT. The manager's name is filled in for display alone,
    // since no statement writes it back.
    lista_->aoAdicionar = [this] {
        QueryPri->fieldByName(QStringLiteral("CdCli")).setValue(CdCliente);
        QueryPri->fieldByName(QStringLiteral("dsnomeop")).setValue(NomeGerenteConta);
    };
    // No state change has been signalled yet, so the buttons get their first state by a direct
    // call.
    atualizaBotoesLinha();
}

// Loads the data in dependency order: customers, choice sets, the empty list, and then a preset
// customer if CdCliente was filled beforehand.
void TfrmCadEmails::Inicializa() {
    TfrmCadBaseIP1::Inicializa();
    kdv::SelectSQL(*qryClientes,
                   QStringLiteral("SELECT C.cdcli, P.nrcgccpf, P.dsnome, C.cdOpGerConta FROM "
                                  "CLIENTE C (NOLOCK) INNER JOIN CADASTROPFJ P (NOLOCK) ON "
                                  "P.CdPFJ = C.cdcli WHERE C.flSituacao = 1 ORDER BY P.dsnome"));
    cmbCliente->setEnabled(!qryClientes->isEmpty());
    lista_->abreEscolhas();
    // Opened with customer -1 as a placeholder because its SELECT needs a value; EscolheCliente
    // reopens it with the real code.
    lista_->abreEscolha(QStringLiteral("Transp"), Params{{QStringLiteral("CDCLI"), -1}});
    lista_->abre(Params{});
    if (CdCliente > 0) {
        cmbCliente->setKeyValue(CdCliente);
        // The two handlers are called outright after the key is set, in the order used by the
        // combo's signal. Running them a second time just repeats the same search.
        EscolheCliente();
        cmbClienteExit();
    }
    // Set last, so that nothing done while opening counts as an unsaved change.
    Modificado = false;
}

// Besides answering, this moves qryClientes to the customer found, and EscolheCliente reads the
// CNPJ from that record. A key that is null or not in the list, such as the -1 set by
// btnLimpaClienteClick, gives false.
bool TfrmCadEmails::clienteEscolhido() const {
    return cmbCliente->keyValue().isValid() && !cmbCliente->keyValue().isNull() &&
           qryClientes->locate({QStringLiteral("cdcli")}, {cmbCliente->keyValue()});
}

void TfrmCadEmails::EscolheCliente() {
    if (!clienteEscolhido()) {
        dfCNPJ->clear();
        dfCodigo->clear();
        // Without a customer the search is not repeated, so the rows listed so far stay on screen.
        return;
    }
    const int cd = cmbCliente->keyValue().toInt();
    dfCNPJ->setText(qryClientes->fieldByName(QStringLiteral("nrcgccpf")).asString());
    dfCodigo->setText(QString::number(cd));
    // The carriers are reopened before the rows are fetched, so the choice column already offers
    // those of the new customer when the rows appear.
    lista_->abreEscolha(QStringLiteral("Transp"), Params{{QStringLiteral("CDCLI"), cd}});
    PesquisaEmails();
}

void TfrmCadEmails::cmbClienteExit() {
    if (!clienteEscolhido())
        return;
    CdCliente = cmbCliente->keyValue().toInt();
    // On the first choice, the search has just disabled this button because CdCliente was still
    // unset; now that it is known, rows can be added.
    btnAdiciona->setEnabled(true);
}

// -1 matches no customer in clienteEscolhido, so a following search is no longer restricted to
// one. The listed rows are not touched here.
void TfrmCadEmails::btnLimpaClienteClick() {
    cmbCliente->setKeyValue(-1);
    dfCNPJ->clear();
    dfCodigo->clear();
}

// Managers are loaded on request and not at opening. Picking one does not search by itself; its
// code is read by the next PesquisaEmails.
void TfrmCadEmails::btnGerContaClick() {
    kdv::SelectSQL(*QueryGerConta,
                   QStringLiteral("SELECT CDOP AS cdop, DSNOMEOP AS dsnomeop FROM OP (NOLOCK) "
                                  "WHERE cdsetor = 1 AND FLATIVO = 1 ORDER BY DSNOMEOP"));
    cmbGerConta->setEnabled(!QueryGerConta->isEmpty());
}

// The conditions are derived from the stored parameters, so the text and the values bound to it
// cannot drift apart. With CLI alone it gives "WHERE 1 = 1 AND E.CdCli = :CLI ORDER BY" plus the
// order; the 1 = 1 lets either condition start with AND.
QString TfrmCadEmails::selectEmails() const {
    const auto tem = [this](const QString& nome) {
        bool achou = false;
        ultimosParametros_.value(nome, &achou);
        return achou;
    };
    return kSelect + QStringLiteral(" WHERE 1 = 1") +
           (tem(QStringLiteral("GER")) ? QStringLiteral(" AND C.cdOpGerConta = :GER") : QString()) +
           (tem(QStringLiteral("CLI")) ? QStringLiteral(" AND E.CdCli = :CLI") : QString()) +
           QStringLiteral(" ORDER BY ") + ultimaOrdem_;
}

// Stores the filter and order before opening, so that the save can read the same list again. If
// neither a manager nor a customer is set, the rows are not restricted by either.
void TfrmCadEmails::PesquisaEmails(const QString& ordem) {
    Params p;
    const QVariant ger = cmbGerConta->keyValue();
    if (ger.isValid() && !ger.isNull() && ger.toInt() > 0)
        p.set(QStringLiteral("GER"), ger.toInt());
    if (clienteEscolhido())
        p.set(QStringLiteral("CLI"), cmbCliente->keyValue().toInt());
    ultimosParametros_ = p;
    // selectEmails appends the order unconditionally, so an empty one must be replaced or the
    // statement would end in ORDER BY.
    ultimaOrdem_ = ordem.trimmed().isEmpty() ? QStringLiteral("dsNomeTransp") : ordem;
    reabreLinhas();
}

void TfrmCadEmails::reabreLinhas() {
    // The filter holds the type of a row from the old result. Checking the other button switches
    // it off through FiltraTipo before the new rows arrive.
    if (rbFiltraTipo->isChecked())
        rbDesfazFiltro->setChecked(true);
    if (!kdv::SelectSQL(*QueryPri, selectEmails(), ultimosParametros_))
        return;
    // Taken from the current row and reused by aoAdicionar for new rows; a list without rows
    // leaves it empty.
    NomeGerenteConta = QueryPri->isEmpty()
                           ? QString()
                           : QueryPri->fieldByName(QStringLiteral("dsnomeop")).asString();
    atualizaContador();
    atualizaBotoesLinha();
}

void TfrmCadEmails::OrdenaPorTitulo(int coluna) {
    if (coluna < 0 || coluna >= lista_->descricao().colunas.size())
        return;
    // A repeated click on the same caption reverses the order, and another caption starts
    // ascending again.
    descendente_ = coluna == colunaOrdem_ ? !descendente_ : false;
    colunaOrdem_ = coluna;
    // Sorting means reopening QueryPri, which would throw away the row being edited.
    if (QueryPri->state() == DataSetState::Edit || QueryPri->state() == DataSetState::Insert)
        return;
    PesquisaEmails(
        kdv::customers::ordemEmails(lista_->descricao().colunas[coluna].titulo, descendente_));
    grdPri->selectColumn(coluna);
}

void TfrmCadEmails::atualizaContador() {
    // A dataset that is not open counts as 0, which also disables the export.
    const int n = QueryPri->isActive() ? QueryPri->rowCount() : 0;
    lblContador->setText(QStringLiteral("Emails cadastrados: %1").arg(n));
    btnExportar->setEnabled(n > 0);
}

// Adding and deleting exclude applying and cancelling: one pair is available while browsing, the
// other during an edit or insertion. Adding also needs a customer, as aoAdicionar writes CdCliente
// into the row.
void TfrmCadEmails::atualizaBotoesLinha() {
    const bool editando =
        QueryPri->state() == DataSetState::Edit || QueryPri->state() == DataSetState::Insert;
    btnAdiciona->setEnabled(!editando && CdCliente > 0);
    btnExclui->setEnabled(!editando);
    btnCancela->setEnabled(editando);
    btnAplica->setEnabled(editando);
}

void TfrmCadEmails::btnAdicionaClick() {
    if (!QueryPri->isActive())
        PesquisaEmails();
    lista_->adiciona();
    grdPri->setFocus();
}

// Runs before a row is posted. The type is checked first, so a refused row does not get a stamp,
// and the thrown Abort stops the posting; btnAplicaClick and pbSalvaClick catch it.
void TfrmCadEmails::QueryPriBeforePost() {
    if (QueryPri->fieldByName(QStringLiteral("cdTpEmail")).asInteger() <= 0) {
        kdv::ui::showMessage(MsgIcon::Warning, kAtencao, kSemTipo);
        // Back to the type's column of the row still being edited.
        grdPri->setFocus();
        // recNo counts from 1 and the model from 0, so record 3 is row 2. The lower bound of 0
        // covers a recNo of 0, which would otherwise give row -1.
        grdPri->setCurrentIndex(grdPri->model()->index(std::max(0, QueryPri->recNo() - 1), 0));
        throw kdv::data::Abort();
    }
    TfrmCadBaseIP1::QueryPriBeforePost();
    // The stamps are set while the row is still being edited, so they go out with the same post.
    // pbSalvaClick also reads CdOp as the sign that a row has been posted before.
    kdv::forms::Carimba(
        *QueryPri, {.inclusao = "dtIncl", .alteracao = "dtAlter", .operador = "CdOp"}, CodOperador);
}

void TfrmCadEmails::btnAplicaClick() {
    try {
        // Abort is swallowed because QueryPriBeforePost has already told the operator why; other
        // exceptions pass on to the guarded connection.
        QueryPri->post();
    } catch (const kdv::data::Abort&) {
    }
}

void TfrmCadEmails::btnCancelaClick() {
    QueryPri->cancel();
    // Cancelling an insertion takes the row away again, so the count has to be renewed.
    atualizaContador();
}

void TfrmCadEmails::btnExcluiClick() {
    if (!QueryPri->isActive())
        return;
    // Read before the deletion, because afterwards the current record is another one and its type
    // would be checked instead.
    const int tipo = QueryPri->fieldByName(QStringLiteral("cdTpEmail")).asInteger();
    if (QueryPri->isEmpty())
        return;
    if (kdv::ui::showMessage(MsgIcon::Question, kdv::forms::kConfirmacao,
                             QStringLiteral("Deseja excluir o item selecionado?"),
                             MsgButton::Yes | MsgButton::No) != MsgButton::Yes)
        return;
    // A deletion writes no audit row.
    QueryPri->deleteRecord();
    Modificado = true;
    atualizaContador();
    // If this was the last row of its type, its links have to go as well.
    ControlaTiposSemEmail(tipo);
}

void TfrmCadEmails::btnLimpaCelulaClick() {
    if (!QueryPri->isActive() || QueryPri->isEmpty())
        return;
    const int coluna = grdPri->currentIndex().column();
    if (coluna < 0 || coluna >= lista_->descricao().colunas.size())
        return;
    const QString titulo = lista_->descricao().colunas[coluna].titulo;
    const QString texto = grdPri->currentIndex().data().toString();
    // An empty cell has nothing to clear. This also ends a click on N.Conf., whose text is blank.
    if (texto.trimmed().isEmpty())
        return;
    for (const Estreitamento& e : kEstreitamentos) {
        if (titulo != QLatin1String(e.titulo))
            continue;
        if (kdv::ui::showMessage(MsgIcon::Question, kdv::forms::kConfirmacao,
                                 QStringLiteral("Confirma exclusão do(a) %1 \"%2\"?")
                                     .arg(QString::fromUtf8(e.nome), texto),
                                 MsgButton::Yes | MsgButton::No) != MsgButton::Yes)
            return;
        // A row already in edit or insertion keeps its state; one merely being browsed must enter
        // editing before a field may change.
        if (QueryPri->state() == DataSetState::Browse)
            QueryPri->edit();
        QueryPri->fieldByName(QLatin1String(e.campo)).clear();
        // The code and the text shown for it are separate fields. Clearing cdTransp alone would
        // leave the carrier's name standing in dsNomeTransp until the list is read again.
        for (const auto& c : lista_->descricao().colunas)
            if (c.campo.compare(QLatin1String(e.campo), Qt::CaseInsensitive) == 0 &&
                !c.mostra.isEmpty())
                QueryPri->fieldByName(c.mostra).clear();
        return;
    }
}

void TfrmCadEmails::FiltraTipo(bool ligado) {
    if (!QueryPri->isActive())
        return;
    if (!ligado) {
        QueryPri->setFiltered(false);
        return;
    }
    // The type is copied when the filter is switched on, so moving to another row later does not
    // change what is shown.
    const QVariant tipo = QueryPri->fieldByName(QStringLiteral("cdTpEmail")).value();
    QueryPri->setFilterPredicate([tipo](const kdv::data::RecordView& r) {
        return r.value(QStringLiteral("cdTpEmail")) == tipo;
    });
    QueryPri->setFiltered(true);
}

// Keeps the link lists in step with the rows after a post or deletion. If the last row of type 4
// goes, 4 enters TiposEmailSemEmail and its list leaves the map; when a row of type 4 is posted
// again, 4 is taken off. TiposEmailSemEmail is what makes gravaTudo send the empty list.
void TfrmCadEmails::ControlaTiposSemEmail(int cdTpEmail) {
    bool achou = false;
    const int campo = QueryPri->fieldByName(QStringLiteral("cdTpEmail")).index();
    // Reads by row number and thus leaves the current record where it is, which matters inside the
    // dataset's own afterPost.
    for (int r = 0; r < QueryPri->rowCount() && !achou; ++r)
        achou = QueryPri->valueAt(r, campo).toInt() == cdTpEmail;
    if (achou) {
        TiposEmailSemEmail.removeAll(cdTpEmail);
        return;
    }
    if (!TiposEmailSemEmail.contains(cdTpEmail))
        TiposEmailSemEmail << cdTpEmail;
    // Flagged just when a list was really removed; otherwise a type without links would look like
    // a pending change.
    if (DadosTipoEmailNConf.remove(cdTpEmail) > 0)
        ListasAlteradas = true;
    MostraNConf();
}

void TfrmCadEmails::MostraNConf() {
    // Cleared before the checks, so the early returns leave no names or history button from the
    // previous row behind.
    mmNConf->clear();
    btnHistorico->setEnabled(false);
    if (!QueryPri->isActive() || QueryPri->isEmpty())
        return;
    const int tipo = QueryPri->fieldByName(QStringLiteral("cdTpEmail")).asInteger();
    if (!DadosTipoEmailNConf.contains(tipo))
        return;
    mmNConf->setPlainText(DadosTipoEmailNConf.value(tipo).nomes);
    btnHistorico->setEnabled(true);
}

// Holds as long as descricaoEmails puts N.Conf. last; the delegate and the mouse handling both go
// by it.
int TfrmCadEmails::colunaNConf() const {
    return int(lista_->descricao().colunas.size()) - 1;
}

void TfrmCadEmails::AbreTiposNConf() {
    // While a row is being edited its type may still change or be cancelled, and the links hang on
    // the type, not on the row.
    if (QueryPri->state() == DataSetState::Edit || QueryPri->state() == DataSetState::Insert) {
        kdv::ui::showMessage(MsgIcon::Information, QStringLiteral("Informação!"),
                             QStringLiteral("Favor concluir a edição do e-mail para atribuir "
                                            "tipos de não conformidade ao tipo de e-mail!"));
        return;
    }
    const int tipo = QueryPri->isActive() && !QueryPri->isEmpty()
                         ? QueryPri->fieldByName(QStringLiteral("cdTpEmail")).asInteger()
                         : 0;
    if (tipo < 1) {
        kdv::ui::showMessage(MsgIcon::Information, QStringLiteral("Informação!"),
                             QStringLiteral("Favor informar o tipo de e-mail!"));
        return;
    }
    auto* editor = kdv::forms::Forms::create<TfrmCadTipoEmailNConf>(this);
    editor->CdCliente = CdCliente;
    editor->CdTipoEmail = tipo;
    editor->DsTipoEmail = QryTipoEmail->locate({QStringLiteral("CdTpEmail")}, {tipo})
                              ? QryTipoEmail->fieldByName(QStringLiteral("dsTipoEmail")).asString()
                              : QString();
    editor->ListaCdTpNConf = DadosTipoEmailNConf.value(tipo).codigos;
    // The editor gets a pointer to this window's map and not a copy, so what it changes there is
    // seen here at once, while the database waits for the save. The map outlives the editor, which
    // is deleted below.
    editor->DadosTipoEmailNConf = &DadosTipoEmailNConf;
    // A change of links alone leaves QueryPri without pending updates; ListasAlteradas is what
    // lets pbSalvaClick go on in that case.
    editor->aoGravar = [this] {
        ListasAlteradas = true;
        Modificado = true;
    };
    // The fields above must be filled before this call, since the editor is set up from them.
    editor->Inicializa();
    kdv::ui::ModalRunner::current().run(*editor);
    delete editor;
    // The current row has not changed, so no scroll signal would refresh the memo.
    MostraNConf();
}

void TfrmCadEmails::btnHistoricoClick() {
    auto* hist = kdv::forms::Forms::create<TfrmConHistTipoEmailNConf>(this);
    hist->CdCliente = CdCliente;
    // The button is enabled by MostraNConf just for a current row whose type has links, so there
    // is a type to read here.
    hist->CdTipoEmail = QueryPri->fieldByName(QStringLiteral("cdTpEmail")).asInteger();
    hist->Inicializa();
    kdv::ui::ModalRunner::current().run(*hist);
    delete hist;
}

void TfrmCadEmails::btnAjudaClick() {
    const QString sep = QStringLiteral("\r\n\r");
    const QStringList paragrafos = {
        QStringLiteral(
            "Esta tela tem por objetivo permitir o cadastro de Emails de Clientes para atender "
            "às mais diversas necessidades. Deve-se, obrigatoriamente, selecionar um Cliente e, "
            "então, cadastrar os emails de acordo com o tipo de email necessário. "),
        QStringLiteral(
            "- Colunas Tipo de Email e Lista de Emails: Estas duas colunas são obrigatórias. "
            "Deve selecionar o Tipo de Email e em seguida, relacionar os emails na coluna Lista "
            "de Emails separado-os por \",\" ou \";\". "),
        QStringLiteral("- Coluna Gerente de Conta: Será preenchida automaticamente de acordo com "
                       "o gerente do cliente."),
        QStringLiteral(
            "- Coluna Transportadora: Em algumas rotinas, tal como na tela de Manutenção de "
            "Veículos (módulo Roruvoda), o sistema irá usar os emails cadastrados levando em "
            "conta a Transportadora para envio de informações diretamente à Transportadora "
            "proprietária do veículo. "),
        QStringLiteral(
            "- Coluna Cidade Origem e UF Origem: Estas duas colunas devem ser preenchidas "
            "separadamente, não deve-se preencher as duas no mesmo registro. Sua função é a de "
            "envio de Não Conformidades de acordo com a Cidade ou UF de origem da AE. Assim, se "
            "para determinado cliente for preenchida a Cidade de Origem, as NCs das AEs cuja "
            "cidade de origem coincidirem com a informada aquí, serão enviadas para a respeciva "
            "lista de emails. Se for informada uma UF de origem, todas as NCs de AEs que "
            "possuirem origem na referida UF serão enviadas para a respectiva lista de Emails. "),
    };
    kdv::ui::showMessage(MsgIcon::Information, QStringLiteral("Informação"), paragrafos.join(sep));
}

void TfrmCadEmails::btnExportarClick() {
    if (kdv::ui::showMessage(MsgIcon::Question, QStringLiteral("Atenção"),
                             QStringLiteral("Confirma exportação dos dados para o Excel?"),
                             MsgButton::Yes | MsgButton::No, MsgButton::No) != MsgButton::Yes)
        return;
    QList<kdv::exporting::ExportColumn> colunas;
    for (const auto& c : lista_->descricao().colunas) {
        // N.Conf. holds a drawn picture and a blank value, so there is nothing to export.
        if (c.titulo == kTitNConf)
            continue;
        kdv::exporting::ExportColumn e;
        // Exports the text the grid shows, for example dsNomeTransp, and not the code in cdTransp.
        e.fieldName = c.mostra.isEmpty() ? c.campo : c.mostra;
        e.caption = c.titulo;
        colunas << e;
    }
    colunas.append(kdv::exporting::ExportColumn{});
    colunas.last().fieldName = QStringLiteral("dsEmail");
    colunas.last().caption = QStringLiteral("E-mails destinatários");
    kdv::ExportaDataSet(*QueryPri, colunas, {}, {}, true);
}

bool TfrmCadEmails::pbPesquisaClick() {
    if (!TfrmCadBaseIP1::pbPesquisaClick())
        return false;
    auto* pesquisa = kdv::forms::Forms::create<TfrmConEmailCli>(this);
    pesquisa->CdCliente = CdCliente;
    // The search window is given the live dataset and a pointer to the map, so both must stay
    // valid while it is open. Unlike the editors above, it is shown without a modal run and kept
    // in FormPesquisa.
    pesquisa->DadosEmail = QueryPri;
    pesquisa->DadosTipoEmailNConf = &DadosTipoEmailNConf;
    FormPesquisa = pesquisa;
    pesquisa->Inicializa();
    if (!pesquisa->isVisible())
        pesquisa->show();
    return true;
}

// Checks the customer, posts a pending row, asks for confirmation, writes, and reads the list
// again. The flags are reset at the very end, so that leaving at an earlier step keeps the changes
// pending.
void TfrmCadEmails::pbSalvaClick() {
    if (!clienteEscolhido()) {
        kdv::ui::showMessage(MsgIcon::Information, QStringLiteral("ATENÇÃO"),
                             QStringLiteral("Você deve selecionar um Cliente para vincular os "
                                            "emails."));
        kdv::controls::FocaControle(cmbCliente);
        return;
    }
    // The insertion state is tested on its own, so that a first row still being inserted counts
    // even if the dataset is otherwise empty.
    const bool linha =
        QueryPri->isActive() && (QueryPri->state() == DataSetState::Insert || !QueryPri->isEmpty());
    // An empty CdOp marks a row not yet stamped by QueryPriBeforePost, so the question about
    // missing narrowing is put for new rows and not for those saved earlier.
    if (linha && QueryPri->fieldByName(QStringLiteral("CdOp")).isNull()) {
        bool algum = false;
        for (const Estreitamento& e : kEstreitamentos)
            algum = algum || !QueryPri->fieldByName(QLatin1String(e.campo)).isNull();
        if (!algum &&
            kdv::ui::showMessage(MsgIcon::Question, kAtencao,
                                 QStringLiteral("As colunas não foram preenchidas. "
                                                "Deseja continuar assim mesmo?"),
                                 MsgButton::Yes | MsgButton::No, MsgButton::No) != MsgButton::Yes)
            return;
    }
    // A row left in editing is posted first, so that the test for pending updates below can count
    // it. If the type is missing, the Abort ends the save after its message.
    if (QueryPri->state() == DataSetState::Edit || QueryPri->state() == DataSetState::Insert) {
        try {
            QueryPri->post();
        } catch (const kdv::data::Abort&) {
            return;
        }
    }
    if (!QueryPri->updatesPending() && !ListasAlteradas) {
        kdv::ui::showMessage(MsgIcon::Information, QStringLiteral("Informação"),
                             QStringLiteral("Não há operações a consolidar!!!"));
        return;
    }
    if (!kdv::controls::VerificaCamposObrigatorios(this))
        return;
    if (Confirma(QStringLiteral("Confirma ALTERAÇÃO ?"), kdv::forms::kConfirmacao, 0) !=
        MsgButton::Yes)
        return;
    if (!gravaTudo())
        return;
    {
        // While the flag is set, afterOpen keeps the link lists in memory. The rollback object
        // restores it when the block ends, even through an exception. Reopening also brings in the
        // keys the table gave to inserted rows.
        const QScopedValueRollback reabrindo(reabrindoNaSalva_, true);
        reabreLinhas();
    }
    QueryPri->first();
    // Emptied after a successful write; after a failed one these types are still needed for the
    // next attempt.
    TiposEmailSemEmail.clear();
    ListasAlteradas = false;
    Modificado = false;
}

// Writes rows and link lists in one transaction, so a failure in the lists also takes back the
// rows. It returns false after a rollback and leaves the pending state alone, which allows another
// attempt.
bool TfrmCadEmails::gravaTudo() {
    kdv::db::Connection& banco = kdv::db::Connection::named(QStringLiteral("db"));
    // Remembered now because after commitUpdates nothing is pending, and the audit at the end
    // still has to know.
    const bool linhas = QueryPri->updatesPending();
    // Lets waiting repaints through before the database work, while clicks and keys are held back
    // and cannot start another action in between.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    banco.beginTransaction();
    // Tells the handler below which half failed: true while the rows are written, false once the
    // link lists are next.
    bool nasLinhas = true;
    try {
        if (linhas)
            QueryPri->applyUpdatesKept();
        nasLinhas = false;
        const int campo = QueryPri->fieldByName(QStringLiteral("cdTpEmail")).index();
        // Guards against writing links for a type that has no e-mail row in the list.
        const auto temLinha = [&](int tipo) {
            for (int r = 0; r < QueryPri->rowCount(); ++r)
                if (QueryPri->valueAt(r, campo).toInt() == tipo)
                    return true;
            return false;
        };
        const auto grava = [&](int tipo, const QString& lista) {
            banco.execute(kGravaLinks, Params{{QStringLiteral("CDCLI"), CdCliente},
                                              {QStringLiteral("CDOP"), CodOperador},
                                              {QStringLiteral("CDTPEMAIL"), tipo},
                                              {QStringLiteral("LISTA"), lista}});
        };
        // One changed list causes the lists of the other types with rows to be written again too,
        // since the flag does not say which type changed.
        if (ListasAlteradas) {
            for (auto it = DadosTipoEmailNConf.cbegin(); it != DadosTipoEmailNConf.cend(); ++it)
                if (temLinha(it.key()))
                    grava(it.key(), it->codigos);
        }
        // Types that lost their last row are no longer in the map, so they are sent here with an
        // empty list.
        for (int tipo : TiposEmailSemEmail)
            grava(tipo, QString());
        banco.commit();
    } catch (const std::exception& e) {
        // The failure may already have ended the transaction, in which case there is nothing left
        // to roll back.
        if (banco.inTransaction())
            banco.rollback();
        Modificado = true;
        // An Abort stands for a stop that needs no further message, so it ends the save quietly.
        if (dynamic_cast<const kdv::data::Abort*>(&e))
            return false;
        if (nasLinhas)
            kdv::MostraErroBanco(e);
        else
            kdv::ui::showMessage(
                MsgIcon::Error, QStringLiteral("Erro!"),
                QStringLiteral("Falha durante a atualização das não conformidades por tipo de "
                               "e-mail!\n%1")
                    .arg(QString::fromUtf8(e.what())));
        return false;
    }
    // Follows the database commit; clearing the pending changes any earlier would lose them if the
    // commit failed.
    QueryPri->commitUpdates();
    // The audit is written when rows were sent; a save of link lists alone skips it.
    if (linhas)
        GravaAuditoriaAplicada(false);
    return true;
}

bool TfrmCadEmails::eventFilter(QObject* watched, QEvent* event) {
    // Ctrl+Delete is swallowed so that a deletion passes through btnExcluiClick, which asks first
    // and then updates the links of the type.
    if (watched == grdPri && event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        // The grid's own record deletion is blocked.
        if (k->key() == Qt::Key_Delete && (k->modifiers() & Qt::ControlModifier))
            return true;
    }
    if (kdv::controls::wheelAsArrowKey(grdPri, watched, event))
        return true;
    if (watched == grdPri->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto* m = static_cast<QMouseEvent*>(event);
        // The event was sent to the viewport, so its position is already in the coordinates
        // indexAt expects. A click below the last row gives an invalid index and falls through to
        // the base.
        const QModelIndex i = grdPri->indexAt(m->position().toPoint());
        if (i.isValid() && i.column() == colunaNConf()) {
            kdv::forms::guarded([this] { AbreTiposNConf(); });
            return true;
        }
    }
    return TfrmCadBaseIP1::eventFilter(watched, event);
}
