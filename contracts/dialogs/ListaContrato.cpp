/*
 * Runs a modal list window whose query, columns, rights, deletion and extra panels come from a
 * descriptor held in d_. The constructor builds the common controls and signals; monta, meant for
 * the derived window's constructor, then stores the descriptor and completes the layout.
 * Inicializa and the click handlers read d_, so monta must come before them. Executa calls
 * Inicializa, which sets the caption and the add right and calls Carrega; that reads qryLista and
 * refreshes widths, footer, delete button and detail panel. A successful deletion, a change of
 * month and the reload button go through Carrega again.
 */
#include "contracts/dialogs/ListaContrato.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "core/forms/RegisterCommon.h"
#include "core/lib/UDireitosAcesso.h"
#include "core/lib/UErroBanco.h"
#include "core/lib/USessao.h"
#include "platform/base/Clock.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/RowColorDelegate.h"
#include "platform/data/DataSet.h"
#include "platform/db/DbError.h"

using kdv::data::DataSet;

namespace {
// The server's number for an error a procedure raises for the operator.
constexpr int kErroProcedimento = 50000;
}  // namespace

// Leaves corpo_ holding just the command row. The grid and the footer label are created here, but
// monta places them, because the period row, the footer and the detail panel depend on the
// descriptor.
ListaContrato::ListaContrato(QWidget* owner) : TfrmBase(owner) {
    sbar->hide();  // a plain dialog: no operator and version panels
    setPosition(Position::OwnerFormCenter);
    qryLista = new DataSet(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"), this);
    qryLista->setObjectName(QStringLiteral("qryLista"));

    QWidget* c = client();
    corpo_ = new QVBoxLayout(c);
    auto* comandos = new QHBoxLayout;
    btnIncluir = kdv::forms::newButton(c, "btnIncluir", QStringLiteral("Incluir"),
                                       "Incluir|Inclui um novo registro");
    btnExcluir = kdv::forms::newButton(c, "btnExcluir", QStringLiteral("Excluir"),
                                       "Excluir|Exclui o registro selecionado");
    btnAtualizar = kdv::forms::newButton(c, "btnAtualizar", QStringLiteral("Recarregar"),
                                         "Recarregar|Lê a lista novamente");
    btnFechar =
        kdv::forms::newButton(c, "btnFechar", QStringLiteral("Fechar"), "Fechar|Fecha a janela");
    setCancelButton(btnFechar);
    comandos->addWidget(btnIncluir);
    comandos->addWidget(btnExcluir);
    comandos->addWidget(btnAtualizar);
    comandos->addStretch();
    comandos->addWidget(btnFechar);
    corpo_->addLayout(comandos);

    grdLista = new kdv::controls::DBGrid(c);
    grdLista->setObjectName(QStringLiteral("grdLista"));
    grdLista->setDataSet(qryLista);
    lblTotal = new QLabel(c);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    cores_ = new kdv::controls::RowColorDelegate(grdLista);

    kdv::forms::connectGuarded(btnIncluir, this, [this] { btnIncluirClick(); });
    kdv::forms::connectGuarded(btnExcluir, this, [this] { btnExcluirClick(); });
    kdv::forms::connectGuarded(btnAtualizar, this, [this] { Carrega(); });
    kdv::forms::connectGuarded(btnFechar, this, [this] { closeForm(); });
    connect(grdLista, &kdv::controls::DBGrid::recordDoubleClicked, this,
            [this] { kdv::forms::guarded([this] { grdDblClick(); }); });
    // Another current row can change both the right to delete and the detail shown.
    // habilitaExclusao looks at the copy field of the current row, so without this the button
    // would keep the state of the row left behind.
    connect(qryLista, &DataSet::afterScroll, this, [this] {
        habilitaExclusao();
        if (d_.atualizaDetalhe)
            d_.atualizaDetalhe();
    });
}

void ListaContrato::monta(kdv::contracts::DescricaoLista descricao) {
    d_ = std::move(descricao);
    setObjectName(d_.nome);
    QWidget* c = client();
    if (d_.comPeriodo) {
        auto* linha = new QHBoxLayout;
        referencia = new kdv::contracts::ReferenciaMes(c);
        referencia->setObjectName(QStringLiteral("referencia"));
        const QDate hoje = kdv::base::now().date();
        referencia->defineMes(hoje.month(), hoje.year());
        ckVisualizarTudo = new QCheckBox(QStringLiteral("Visualizar tudo"), c);
        ckVisualizarTudo->setObjectName(QStringLiteral("ckVisualizarTudo"));
        linha->addWidget(referencia);
        linha->addWidget(ckVisualizarTudo);
        linha->addStretch();
        corpo_->insertLayout(0, linha);
        // Connected after defineMes has set the current month, so that setting it cannot start a
        // read while the window is still being built.
        connect(referencia, &kdv::contracts::ReferenciaMes::referenciaAlterada, this,
                [this] { kdv::forms::guarded([this] { Carrega(); }); });
        // clicked is emitted for the operator's click and not for setChecked, so code that sets
        // the box must call Carrega itself.
        connect(ckVisualizarTudo, &QCheckBox::clicked, this,
                [this] { kdv::forms::guarded([this] { Carrega(); }); });
    }
    grdLista->dataModel()->setColumns(d_.colunas);
    if (d_.linhasPorRegistro > 1) {
        grdLista->setWordWrap(true);
        // The height is the font's line spacing times the lines wanted, plus 6 pixels: a spacing
        // of 15 and 3 lines give 15 * 3 + 6 = 51.
        grdLista->verticalHeader()->setDefaultSectionSize(
            grdLista->fontMetrics().lineSpacing() * d_.linhasPorRegistro + 6);
    }
    corpo_->addWidget(grdLista, 1);
    if (!d_.rodape.isEmpty())
        corpo_->addWidget(lblTotal);
    else
        lblTotal->hide();
    if (d_.detalhe) {
        detalhe_ = d_.detalhe(c);
        corpo_->addWidget(detalhe_);
    }
    if (!d_.dicaIncluir.isEmpty()) {
        const QStringList partes = d_.dicaIncluir.split(QLatin1Char('|'));
        btnIncluir->setToolTip(partes.value(0));
        // A hint without the bar serves as both texts, through the fallback of value(1, ...);
        // "Incluir|Inclui uma nota" splits into tooltip and status tip.
        btnIncluir->setStatusTip(partes.value(1, partes.value(0)));
    }
    if (!d_.campoCopia.isEmpty()) {
        cores_->setRules({kdv::controls::RowColorRule{
            [this](const QModelIndex& i) { return copiaNaLinha(i.row()); },
            kdv::contracts::kCorCopiaAdesao}});
    }
    resize(900, 480);
}

int ListaContrato::Executa() {
    Inicializa();
    return kdv::ui::ModalRunner::current().run(*this);
}

void ListaContrato::Inicializa() {
    setWindowTitle(d_.titulo ? d_.titulo() : QString());
    btnIncluir->setEnabled(d_.direitoIncluir.isEmpty() ||
                           kdv::PossuiDireitoAcesso(d_.direitoIncluir));
    Carrega();
}

void ListaContrato::Carrega() {
    // The key is taken before the close, because valor gives a null once the query is inactive. A
    // null key skips the locate below, which covers the first read, an empty list and a descriptor
    // without campoChave.
    const QVariant atual = valor(d_.campoChave);
    qryLista->close();
    if (d_.podeLer()) {
        qryLista->setSql(d_.leitura);
        // The parameter function is called at each read, so a statement bound to the month
        // reference gets its present value.
        qryLista->params() = d_.parametros ? d_.parametros() : kdv::db::Params{};
        qryLista->open();
        if (!atual.isNull())
            qryLista->locate({d_.campoChave}, {atual});
    }
    // These steps run even when podeLer refuses the read and the query stays closed: the footer
    // then shows its text without a number, and the detail panel is still told to refresh.
    ajustaColunas();
    mostraTotal();
    habilitaExclusao();
    if (d_.atualizaDetalhe)
        d_.atualizaDetalhe();
}

QVariant ListaContrato::valor(const QString& campo) const {
    if (campo.isEmpty() || !qryLista->isActive() || qryLista->isEmpty())
        return {};
    return qryLista->fieldByName(campo).value();
}

bool ListaContrato::copiaNaLinha(int linha) const {
    if (d_.campoCopia.isEmpty() || !qryLista->isActive())
        return false;
    return !qryLista->valueAt(linha, qryLista->fieldByName(d_.campoCopia).index()).isNull();
}

void ListaContrato::habilitaExclusao() {
    bool pode = d_.direitoExcluir.isEmpty() || kdv::PossuiDireitoAcesso(d_.direitoExcluir);
    // In a membership contract, a copy whose original has key 57 gives 57 < 1, false, and the
    // button goes off; a null converts to 0 and leaves it on. An empty list gives a null too, so
    // btnExcluirClick checks for a row itself.
    if (pode && !d_.campoCopia.isEmpty() && d_.contratoAdesao())
        pode = valor(d_.campoCopia).toInt() < 1;
    btnExcluir->setEnabled(pode);
}

void ListaContrato::ajustaColunas() {
    // titles and the rows read, a long text kept to a readable width
    constexpr int kLarguraMaxima = 320;
    for (int c = 0; c < grdLista->model()->columnCount(); ++c) {
        grdLista->resizeColumnToContents(c);
        grdLista->setColumnWidth(c, std::min(grdLista->columnWidth(c), kLarguraMaxima));
    }
}

void ListaContrato::mostraTotal() {
    const int n = qryLista->isActive() ? qryLista->recordCount() : 0;
    // With a rodape of "Registros: ", 12 rows show "Registros: 12" and an empty or closed list
    // shows the text alone.
    lblTotal->setText(d_.rodape + (n > 0 ? QString::number(n) : QString()));
}

void ListaContrato::btnIncluirClick() {
    if (!btnIncluir->isEnabled() || !d_.inclui)
        return;
    d_.inclui();
}

void ListaContrato::grdDblClick() {
    if (d_.duploClique && qryLista->isActive() && !qryLista->isEmpty())
        d_.duploClique();
}

void ListaContrato::btnExcluirClick() {
    if (!btnExcluir->isEnabled() || !qryLista->isActive() || qryLista->isEmpty())
        return;
    if (!d_.campoFaturado.isEmpty() && valor(d_.campoFaturado).toInt() == 1) {
        MsgAviso(kdv::contracts::kMsgItemFaturado, QStringLiteral("Atenção"));
        return;
    }
    // With "Excluir o item " as start, " Frete " as description and "?" as end, the operator
    // reads: Excluir o item "Frete"? Without campoDescricao the two halves are joined with no
    // quotes between them.
    const QString pergunta =
        d_.perguntaInicio +
        (d_.campoDescricao.isEmpty()
             ? QString()
             : QLatin1Char('"') + valor(d_.campoDescricao).toString().trimmed() +
                   QLatin1Char('"')) +
        d_.perguntaFim;
    if (Confirma(pergunta, d_.tituloPergunta, d_.naoPreSelecionado ? 1 : 0) !=
        kdv::ui::MsgButton::Yes)
        return;
    // The key comes from the current row, read after the answer. Nothing may move qryLista between
    // the question and this line, or the row deleted would not be the one named in the question.
    kdv::db::Params p{{d_.parametroChave, valor(d_.campoChave)}};
    if (!d_.parametroOperador.isEmpty())
        p.set(d_.parametroOperador, kdv::CodigoUsuario().toInt());
    try {
        DataSet q(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"));
        q.setSql(d_.exclusao);
        q.params() = p;
        q.execSql();
    } catch (const kdv::db::EngineError& e) {
        // the list stays as read. A procedure's refusal (an invoiced row) is shown in its own
        // words; other errors go through the database error table.
        if (e.nativeCode() == kErroProcedimento)
            MsgAviso(e.message(), QStringLiteral("Atenção"));
        else
            kdv::MostraErroBanco(e);
        return;
    } catch (const std::exception& e) {
        kdv::MostraErroBanco(e);
        return;
    }
    Carrega();
}

namespace kdv::contracts {

namespace {
QString textoData(const data::RecordView& r, const QString& campo, const QString& formato) {
    const QVariant v = r.value(campo);
    return v.isNull() ? QString() : v.toDateTime().toString(formato);
}
}  // namespace

controls::GridColumn colunaData(const QString& campo, const QString& titulo) {
    // The lambda copies campo, because the column outlives this call and the reference passed to
    // it.
    return {campo, titulo, [campo](const data::RecordView& r) {
                return textoData(r, campo, QStringLiteral("dd/MM/yyyy"));
            }};
}

controls::GridColumn colunaDataHora(const QString& campo, const QString& titulo) {
    return {campo, titulo, [campo](const data::RecordView& r) {
                return textoData(r, campo, QStringLiteral("dd/MM/yyyy hh:mm:ss"));
            }};
}

controls::GridColumn colunaZeros(const QString& campo, const QString& titulo, int largura) {
    return {campo, titulo, [campo, largura](const data::RecordView& r) {
                // With a width of 3, 7 becomes "007", while 1234 is longer than the width and
                // stays "1234". A null gives a blank cell instead of "000".
                const QVariant v = r.value(campo);
                return v.isNull() ? QString()
                                  : QStringLiteral("%1").arg(v.toLongLong(), largura, 10,
                                                             QLatin1Char('0'));
            }};
}

}  // namespace kdv::contracts
