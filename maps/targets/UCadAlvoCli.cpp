/*
 * Links targets to a customer and removes those links. The chosen customer's code goes into CdCli,
 * and cdSetPri is reopened with it to fill the grid. Linking reads candidates into cdsAlvoCad by
 * the start of their name, appends a blank row and opens a drop-down in it. The item picked
 * becomes the current record of cdsAlvoCad, and the before-post step takes the target code from
 * there and the customer code from the current record of cdsCliente. The positions of those two
 * datasets are thus part of what is saved. Inicializa() has to bind the datasets to DmAlvo before
 * they are opened.
 */
#include "maps/targets/UCadAlvoCli.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPersistentModelIndex>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "core/forms/Exportacao.h"
#include "core/lib/Parametros.h"
#include "core/lib/UDireitosAcesso.h"
#include "maps/places/Lugares.h"
#include "maps/targets/ArquivoSascar.h"
#include "maps/targets/UDmAlvo.h"
#include "platform/controls/DBGrid.h"
#include "platform/forms/Forms.h"
#include "platform/forms/InputBox.h"

using kdv::data::DataSet;
using kdv::data::DataSetState;
using kdv::ui::MsgButton;

namespace {

// Candidates are the targets without a link to :CDCLI, so a target already linked to the customer
// is not offered again. The left joins keep targets that have no type or city. No column written
// out here uses CIDADE or ESTADO, so check nomeExibido() before dropping those joins. The filter
// and the order work on the stored DSNOMEALVO, not on the expression shown under the same name.
QString sqlCandidatos() {
    return QStringLiteral("SELECT ALVO.CDALVO, ") + kdv::maps::TDmAlvo::nomeExibido() +
           QStringLiteral(
               " AS DSNOMEALVO, "
               "TIPOALVO.DSTPALVO FROM ALVO (NOLOCK) "
               "LEFT JOIN TIPOALVO (NOLOCK) ON TIPOALVO.CDTPALVO = ALVO.CDTPALVO "
               "LEFT JOIN CIDADE (NOLOCK) ON CIDADE.CDCID = ALVO.CDCID "
               "LEFT JOIN ESTADO (NOLOCK) ON ESTADO.CDUF = CIDADE.CDUF "
               "WHERE ALVO.CDALVO NOT IN (SELECT CDALVO FROM ALVOCLIENTE (NOLOCK) WHERE CDCLI = "
               ":CDCLI) "
               "AND ALVO.DSNOMEALVO LIKE :DSNOMEALVO ORDER BY ALVO.DSNOMEALVO");
}

// Holds the wait cursor for a scope, also when an exception leaves it. Qt stacks override cursors,
// so abreVinculos() may nest its own inside the one of Inicializa().
class CursorEspera {
public:
    CursorEspera() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursorEspera() { QApplication::restoreOverrideCursor(); }
};

// The name column of a new link: a drop-down over the targets that may be linked.
class NomeAlvoDelegate : public QStyledItemDelegate {
public:
    // The window is also the Qt parent, so it frees the delegate and janela_ stays valid as long
    // as the delegate lives.
    NomeAlvoDelegate(TfrmCadAlvoCli* janela) : QStyledItemDelegate(janela), janela_(janela) {}
    QWidget* createEditor(QWidget* pai, const QStyleOptionViewItem&,
                          const QModelIndex&) const override {
        auto* lista = new QComboBox(pai);
        lista->setObjectName(QStringLiteral("cbNomeAlvo"));
        DataSet& candidatos = *janela_->cdsAlvoCad;
        const int coluna = candidatos.fieldByName(QStringLiteral("DSNOMEALVO")).index();
        // Items are added in record order with no sorting, because the item index is what
        // escolheAlvo() turns into a record number.
        for (int r = 0; r < candidatos.rowCount(); ++r)
            lista->addItem(candidatos.valueAt(r, coluna).toString());
        // A filled combo would otherwise show its first item as if it had been chosen.
        lista->setCurrentIndex(-1);
        // The activated signal comes from the user's choice and not from setCurrentIndex(), so
        // building the list picks nothing.
        QObject::connect(lista, &QComboBox::activated, janela_,
                         [this](int linha) { janela_->escolheAlvo(linha); });
        return lista;
    }
    // Both transfers are empty because escolheAlvo() writes the choice to the dataset. The default
    // versions would copy the combo's own value to and from the cell.
    void setEditorData(QWidget*, const QModelIndex&) const override {}
    void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}

private:
    TfrmCadAlvoCli* janela_;
};

}  // namespace

TfrmCadAlvoCli::TfrmCadAlvoCli(QWidget* owner) : TfrmCadBaseCDS1(owner) {
    setObjectName(QStringLiteral("frmCadAlvoCli"));
    setWindowTitle(QStringLiteral("Alvos do cliente"));
    NomeTela = QStringLiteral("Alvos do cliente");
    lTitulo->setText(NomeTela);
    cdsCliente = new DataSet(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"), this);
    cdsCliente->setObjectName(QStringLiteral("cdsCliente"));
    cdsAlvoCad = new DataSet(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"), this);
    cdsAlvoCad->setObjectName(QStringLiteral("cdsAlvoCad"));

    QWidget* corpo = Panel1;
    auto* layout = new QVBoxLayout(corpo);
    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Cliente"), corpo));
    cbCliente = new QComboBox(corpo);
    cbCliente->setObjectName(QStringLiteral("cbCliente"));
    cbCliente->setMinimumWidth(kdv::maps::kLarguraNome);
    topo->addWidget(cbCliente);
    using kdv::forms::newButton;
    btnVincular = newButton(corpo, "btnVincular", QStringLiteral("Vincular"),
                            "Filtra alvos por um trecho do nome, para vincular ao cliente");
    btnRemover = newButton(corpo, "btnRemover", QStringLiteral("Remover"),
                           "Remove vinculo de alvo do cliente");
    btnCancelar = newButton(corpo, "btnCancelar", QStringLiteral("Cancelar"),
                            "Cancela processo de vinculo de alvo, se ainda não foi gravado");
    btnExportar = newButton(corpo, "btnExportar", QStringLiteral("Exportar para arquivo"),
                            "Exportar para arquivo");
    btnGerarArquivo = newButton(corpo, "btnGerarArquivo", QStringLiteral("Gerar Arquivo Detalhado"),
                                "Gerar Arquivo Detalhado");
    topo->addStretch();
    layout->addLayout(topo);
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {btnVincular, btnRemover, btnCancelar, btnExportar, btnGerarArquivo})
        botoes->addWidget(b);
    botoes->addStretch();
    layout->addLayout(botoes);
    grAlvos = new kdv::controls::DBGrid(corpo);
    grAlvos->setObjectName(QStringLiteral("grAlvos"));
    grAlvos->setDataSet(cdSetPri);
    kdv::maps::colunasDaPesquisa(grAlvos,
                                 {{QStringLiteral("DSNOMEALVO"), QStringLiteral("Alvo")},
                                  {QStringLiteral("DSTPALVO"), QStringLiteral("Tipo de Alvo")}});
    grAlvos->horizontalHeader()->setStretchLastSection(true);
    // Column 0 is DSNOMEALVO, the first in the list above. abreEditorNome() opens its editor on
    // column 0 too, so moving the name column means changing both places.
    grAlvos->setItemDelegateForColumn(0, new NomeAlvoDelegate(this));
    layout->addWidget(grAlvos, 1);
    lbQtde = new QLabel(corpo);
    lbQtde->setObjectName(QStringLiteral("lbQtde"));
    layout->addWidget(lbQtde);

    using kdv::forms::connectGuarded;
    // The signal does not fire when code sets the index, which is why Inicializa() calls
    // cbClienteCloseUp() itself.
    connect(cbCliente, &QComboBox::activated, this,
            [this] { kdv::forms::guarded([this] { cbClienteCloseUp(); }); });
    connectGuarded(btnVincular, this, [this] { btnVincularClick(); });
    connectGuarded(btnRemover, this, [this] { btnRemoverClick(); });
    connectGuarded(btnCancelar, this, [this] { btnCancelarClick(); });
    connectGuarded(btnExportar, this, [this] { btnExportarClick(); });
    connectGuarded(btnGerarArquivo, this, [this] { btnGerarArquivoClick(); });
    connect(cdSetPri, &DataSet::stateChanged, this, [this] { atualizaBotoes(); });
    // The count follows each opening. btnRemoverClick() deletes without reopening and so writes
    // the label itself.
    connect(cdSetPri, &DataSet::afterOpen, this, [this] {
        lbQtde->setText(QString::number(cdSetPri->recordCount()) +
                        QStringLiteral(" alvos vinculados ao cliente"));
    });
}

void TfrmCadAlvoCli::FormCreate() {
    TfrmCadBaseCDS1::FormCreate();
    // A saved link shows in the list read again, not as a new blank row.
    InclusaoContinua = false;
    for (QPushButton* b : {pbNovo, pbExclui, pbPesquisa})
        b->hide();
}

void TfrmCadAlvoCli::Inicializa() {
    TfrmCadBaseCDS1::Inicializa();
    lbQtde->clear();
    {
        CursorEspera espera;
        DmAlvo = new kdv::maps::TDmAlvo(this);
        DmAlvo->liga(*cdSetPri, QStringLiteral("dspAlvoCli"));
        DmAlvo->liga(*cdsCliente, QStringLiteral("dspCliente"));
        // The statement is set before cdsAlvoCad is bound to its provider. That dataset stays
        // closed here, since its two parameters are known only when the user asks for a link.
        DmAlvo->setSqlProvedor(QStringLiteral("dspAlvoCliCad"), sqlCandidatos());
        DmAlvo->liga(*cdsAlvoCad, QStringLiteral("dspAlvoCliCad"));
        cdsCliente->open();
        cbCliente->clear();
        for (cdsCliente->first(); !cdsCliente->eof(); cdsCliente->next())
            cbCliente->addItem(cdsCliente->fieldByName(QStringLiteral("DSNOME")).asString() +
                                   QStringLiteral(" - ") +
                                   cdsCliente->fieldByName(QStringLiteral("NRCGCCPF")).asString(),
                               cdsCliente->fieldByName(QStringLiteral("CDPFJ")).value());
        cbCliente->setCurrentIndex(-1);
        // A customer code set beforehand opens its links at once. If the list lacks the code,
        // findData() gives -1, the current data is null and cbClienteCloseUp() returns without
        // opening anything.
        if (CdCli >= 1) {
            cbCliente->setCurrentIndex(cbCliente->findData(CdCli));
            cbClienteCloseUp();
        }
    }
    // Comes last so that the buttons are worked out with the customer and links already loaded.
    aplicaDireitos();
}

void TfrmCadAlvoCli::FormActivate() {
    TfrmCadBaseCDS1::FormActivate();
    // Targets registered meanwhile in another window join the candidates.
    if (cdSetPri->isActive() && cdsAlvoCad->isActive()) {
        cdsAlvoCad->close();
        cdsAlvoCad->open();
    }
}

// Inicializa() creates a new DmAlvo on each call, so the current one is freed here instead of
// staying until the window is destroyed.
void TfrmCadAlvoCli::FormClose() {
    TfrmCadBaseCDS1::FormClose();
    delete DmAlvo;
    DmAlvo = nullptr;
}

// The rights count only in module 20: with any other CodModulo each flag is false and the save
// button is hidden. The right to include or the right to alter is enough for salvar_.
void TfrmCadAlvoCli::aplicaDireitos() {
    const auto direito = [this](const char* codigo) {
        return CodModulo == 20 && kdv::PossuiDireitoAcesso(QLatin1String(codigo));
    };
    PermiteIncluir = direito("200019001");
    PermiteAlterar = direito("200019002");
    salvar_ = PermiteIncluir || PermiteAlterar;
    direitoCliente_ = direito("200019005");
    direitoVincular_ = direito("200019007");
    direitoRemover_ = direito("200019008");
    direitoExportar_ = direito("200019009");
    direitoGerar_ = direito("200019010");
    pbSalva->setVisible(salvar_);
    atualizaBotoes();
}

// Runs on each state change of cdSetPri and after steps that change the customer, rows or rights.
// Linking and removing need salvar_ besides their own right. For example, with all rights, CdCli =
// 7 and an open but empty list in browse state, btnVincular is enabled while btnRemover,
// btnExportar and btnGerarArquivo are not.
void TfrmCadAlvoCli::atualizaBotoes() {
    const DataSetState estado = cdSetPri->state();
    const bool mudando = estado == DataSetState::Insert || estado == DataSetState::Edit;
    const bool temCliente = CdCli >= 1;
    const bool temLinhas = cdSetPri->isActive() && cdSetPri->recordCount() > 0;
    pbSalva->setEnabled(salvar_ && mudando);
    btnCancelar->setEnabled(mudando);
    cbCliente->setEnabled(direitoCliente_);
    btnVincular->setEnabled(salvar_ && direitoVincular_ && temCliente);
    btnRemover->setEnabled(salvar_ && direitoRemover_ && temCliente && temLinhas);
    btnExportar->setEnabled(direitoExportar_ && temLinhas);
    btnGerarArquivo->setEnabled(direitoGerar_ && temLinhas);
}

void TfrmCadAlvoCli::abreVinculos() {
    CursorEspera espera;
    cdSetPri->close();
    // The parameter is set between close and open because the query reads it on opening.
    cdSetPri->params().set(QStringLiteral("CDCLI"), CdCli);
    cdSetPri->open();
    // Puts cdsCliente on the customer being shown, since cdSetPriBeforePost() copies CDPFJ from
    // its current record. Without this, a new link would take the customer on which the cursor was
    // left, such as the last one after the loop in Inicializa().
    cdsCliente->locate({QStringLiteral("CDPFJ")}, {CdCli});
    atualizaBotoes();
}

void TfrmCadAlvoCli::cbClienteCloseUp() {
    const QVariant cliente = cbCliente->currentData();
    if (cliente.isNull())
        return;
    CdCli = cliente.toInt();
    abreVinculos();
}

void TfrmCadAlvoCli::btnVincularClick() {
    // With atualizar_ set and the candidates open, the last search is read again with the same
    // parameters and no question. Otherwise the user is asked for a name, and cancelling or
    // leaving it empty returns before any dataset is touched.
    if (!(atualizar_ && cdsAlvoCad->isActive())) {
        QString trecho;
        if (!kdv::ui::InputQuery(QStringLiteral("Localiza alvo"),
                                 QStringLiteral("Alvo a localizar"), trecho) ||
            trecho.isEmpty())
            return;
        cdsAlvoCad->close();
        cdsAlvoCad->params().set(QStringLiteral("CDCLI"), CdCli);
        // The wildcard is only at the end, so "posto" becomes "POSTO%" and finds names that begin
        // with it, not those that contain it further on.
        cdsAlvoCad->params().set(QStringLiteral("DSNOMEALVO"), trecho.toUpper() + QLatin1Char('%'));
    } else {
        cdsAlvoCad->close();
    }
    cdsAlvoCad->open();
    atualizar_ = false;
    cdSetPri->append();
    cdSetPri->fieldByName(QStringLiteral("CDCLI")).setValue(CdCli);
    grAlvos->setFocus();
    abreEditorNome();
}

// Called right after the append, when the current record is the new row. With no candidates the
// row stays without a drop-down, and PostRegistro() then stops at its empty CDALVO.
void TfrmCadAlvoCli::abreEditorNome() {
    // The grid stays read-only while there is nothing to link.
    if (cdsAlvoCad->isEmpty() || cdSetPri->recNo() < 1)
        return;
    // Record numbers start at 1 and model rows at 0, so record 5 is row 4.
    const QModelIndex nome = grAlvos->model()->index(cdSetPri->recNo() - 1, 0);
    grAlvos->setCurrentIndex(nome);
    grAlvos->openPersistentEditor(nome);
}

void TfrmCadAlvoCli::escolheAlvo(int linhaCandidata) {
    if (linhaCandidata < 0 || linhaCandidata >= cdsAlvoCad->rowCount())
        return;
    // Item 2 of the drop-down is record 3. This move is what selects the target: only the name and
    // type are copied below, and CDALVO is read from this record before the post.
    cdsAlvoCad->setRecNo(linhaCandidata + 1);
    // A save refused by PostRegistro() can leave the row already posted to the dataset, so a new
    // choice has to put it back in edit.
    if (cdSetPri->state() == DataSetState::Browse)
        cdSetPri->edit();
    for (const char* campo : {"DSNOMEALVO", "DSTPALVO"})
        cdSetPri->fieldByName(QLatin1String(campo))
            .setValue(cdsAlvoCad->fieldByName(QLatin1String(campo)).value());
}

void TfrmCadAlvoCli::cdSetPriBeforePost() {
    const QDateTime agora = QDateTime::currentDateTime();
    if (cdSetPri->state() == DataSetState::Insert)
        cdSetPri->fieldByName(QStringLiteral("DTINCL")).setValue(agora);
    else
        cdSetPri->fieldByName(QStringLiteral("DTALTER")).setValue(agora);
    cdSetPri->fieldByName(QStringLiteral("CDOP"))
        .setValue(kdv::Parametros().value(QStringLiteral("CodUsr")));
    // Skipped on a removal, where the row must keep its own target and customer instead of taking
    // the current records of the two lists.
    if (!removendo_ && cdsAlvoCad->isActive() && !cdsAlvoCad->isEmpty())
        cdSetPri->fieldByName(QStringLiteral("CDALVO"))
            .setValue(cdsAlvoCad->fieldByName(QStringLiteral("CDALVO")).value());
    if (!removendo_ && cdsCliente->isActive() && !cdsCliente->isEmpty())
        cdSetPri->fieldByName(QStringLiteral("CDCLI"))
            .setValue(cdsCliente->fieldByName(QStringLiteral("CDPFJ")).value());
    // The flag serves for one post, so btnRemoverClick() sets it just before its own.
    removendo_ = false;
    // The base's stamps and the audit dumps last, so that they hold the link's values.
    TfrmCadBaseCDS1::cdSetPriBeforePost();
}

bool TfrmCadAlvoCli::PostRegistro() {
    if (!cdSetPri->isActive() || cdSetPri->rowCount() == 0)
        return false;
    // Ends a pending insert or edit first, because the before-post step fills CDCLI and CDALVO.
    // The checks below would otherwise see a new row before its target code is in place.
    cdSetPri->checkBrowseMode();
    if (cdSetPri->fieldByName(QStringLiteral("CDCLI")).isNull()) {
        Mensagem(QStringLiteral("Campo <Cliente> deve ser preenchido!"), 1);
        cbCliente->setFocus();
        return false;
    }
    if (cdSetPri->fieldByName(QStringLiteral("CDALVO")).isNull()) {
        Mensagem(QStringLiteral("Nenhum alvo foi selecionado."), 1);
        grAlvos->setFocus();
        return false;
    }
    if (!TfrmCadBaseCDS1::PostRegistro())
        return false;
    SetModificado(false);
    // Reads the links again so that the grid shows the saved state and its count, and puts
    // cdsCliente back on this customer.
    abreVinculos();
    cbCliente->setFocus();
    return true;
}

void TfrmCadAlvoCli::btnRemoverClick() {
    if (!cdSetPri->isActive() || cdSetPri->isEmpty())
        return;
    const QString alvo = cdSetPri->fieldByName(QStringLiteral("DSNOMEALVO")).asString();
    if (Confirma(QStringLiteral("Confirma exclusão do vínculo do alvo \"%1\" com o cliente \"%2\"?")
                     .arg(alvo, cbCliente->currentText()),
                 QStringLiteral("Confirmação"), 1) != MsgButton::Yes)
        return;
    // The row first carries who removes it and when, then goes.
    removendo_ = true;
    cdSetPri->edit();
    cdSetPri->post();
    // The stamped row is sent on its own before the delete. Held back until after deleteRecord(),
    // the change would be merged into the deletion and the user and time would not reach the
    // database.
    cdSetPri->applyUpdates(0);
    cdSetPri->deleteRecord();
    cdSetPri->applyUpdates(0);
    Modificado = false;
    lbQtde->setText(QString::number(cdSetPri->recordCount()) +
                    QStringLiteral(" alvos vinculados ao cliente"));
    atualizaBotoes();
}

void TfrmCadAlvoCli::btnCancelarClick() {
    if (Confirma(QStringLiteral("Deseja cancelar a inclusão do alvo?\r\rObs: Os alvos já "
                                "inclusãos permanecerão no Grid até serem gravados."),
                 QStringLiteral("Confirmação"), 1) != MsgButton::Yes)
        return;
    // Drops only the row being inserted or edited; rows already posted stay in the grid.
    cdSetPri->cancel();
    Modificado = false;
    atualizaBotoes();
}

void TfrmCadAlvoCli::btnExportarClick() {
    kdv::ExportaDataSet(*cdSetPri);
}

void TfrmCadAlvoCli::btnGerarArquivoClick() {
    // Takes the customer's code, not the grid's dataset as the plain export does.
    kdv::maps::exportaAlvosSascar(CdCli);
}
