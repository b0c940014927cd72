#pragma once
// The modal list of a contract's or an item's sub-rows (package services, percentage links,
// attachments, internal notes): one dialog driven by a descriptor that states what one list
// reads, shows, allows and deletes. Each list window fills the descriptor with its own rules.

#include <QString>
#include <functional>

#include "contracts/EditorContrato.h"
#include "core/forms/UFrmBase.h"
#include "platform/controls/DataSetTableModel.h"
#include "platform/db/Connection.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace kdv::controls {
class DBGrid;
class RowColorDelegate;
}  // namespace kdv::controls

class ListaContrato;

namespace kdv::contracts {

inline const QColor kCorCopiaAdesao(255, 159, 64);

struct DescricaoLista {
    QString nome;  // object name of the window
    std::function<QString()> titulo;
    // The read, a statement or a procedure, with its bound parameters.
    QString leitura;
    std::function<db::Params()> parametros;
    // Whether the read runs at all (a list without its key stays empty).
    std::function<bool()> podeLer = [] { return true; };
    QList<controls::GridColumn> colunas;
    // The footer: this text followed by the row count ("#####": no digits for none); empty: none.
    QString rodape;
    // Rights of the add and delete buttons (empty: no right needed).
    QString direitoIncluir;
    QString direitoExcluir;
    QString dicaIncluir;  // the add button's "short|long" hint
    // Deleting: the question is inicio + the row's campoDescricao between double quotes + fim;
    // the statement binds the row's campoChave as parametroChave and, when named, the operator.
    QString campoChave;
    QString campoDescricao;
    QString perguntaInicio;
    QString perguntaFim;
    QString tituloPergunta = QStringLiteral("Confirmação");
    bool naoPreSelecionado = false;
    QString exclusao;
    QString parametroChave;
    QString parametroOperador;
    // An invoiced row (this field = 1) is refused before the question (empty: no such rule).
    QString campoFaturado;
    // Rows copied from the shipper's contract into a membership contract: this field holds the
    // original's key. They are drawn orange and, in a membership contract, cannot be deleted.
    QString campoCopia;
    std::function<bool()> contratoAdesao = [] { return false; };
    // The add button and a double click on a row.
    std::function<void()> inclui;
    std::function<void()> duploClique;
    // Text lines each row shows (long notes scroll inside their cell).
    int linhasPorRegistro = 1;
    // The month/year reference with "Visualizar tudo" above the grid.
    bool comPeriodo = false;
    // A panel below the grid built by the window (nullptr: none), refreshed on each row.
    std::function<QWidget*(QWidget* pai)> detalhe;
    std::function<void()> atualizaDetalhe;
};

// "Este item já foi faturado e não poderá ser excluído."
inline const QString kMsgItemFaturado =
    QStringLiteral("Este item já foi faturado e não poderá ser excluído.");

}  // namespace kdv::contracts

class ListaContrato : public TfrmBase {
    Q_OBJECT
public:
    explicit ListaContrato(QWidget* owner = nullptr);

    // The showing steps: caption, rights, the read. Safe to run again.
    Q_INVOKABLE void Inicializa();
    // Prepares the window and shows it modally.
    int Executa();

    // Reads the rows again, keeping the current row when it is still there.
    void Carrega();
    void btnIncluirClick();
    void btnExcluirClick();
    void grdDblClick();

    kdv::data::DataSet* qryLista;
    kdv::controls::DBGrid* grdLista;
    QPushButton* btnIncluir;
    QPushButton* btnExcluir;
    QPushButton* btnAtualizar;
    QPushButton* btnFechar;
    QLabel* lblTotal;
    // Only with the period (notes).
    kdv::contracts::ReferenciaMes* referencia = nullptr;
    QCheckBox* ckVisualizarTudo = nullptr;

    const kdv::contracts::DescricaoLista& descricao() const { return d_; }
    // The current row's field (a null value when the list is empty).
    QVariant valor(const QString& campo) const;
    kdv::controls::RowColorDelegate* cores() const { return cores_; }
    // Whether a row of the list (0-based) is a copy from the shipper's contract.
    bool copiaNaLinha(int linha) const;

protected:
    // Each list window states its rules once, from its constructor.
    void monta(kdv::contracts::DescricaoLista descricao);

private:
    void habilitaExclusao();
    void mostraTotal();
    void ajustaColunas();

    kdv::contracts::DescricaoLista d_;
    kdv::controls::RowColorDelegate* cores_ = nullptr;
    QVBoxLayout* corpo_ = nullptr;
    QWidget* detalhe_ = nullptr;
    bool montada_ = false;
};

namespace kdv::contracts {

// Grid columns of the lists: a date as "dd/mm/yyyy", a date and time, and a number with leading
// zeros to a width ("000").
controls::GridColumn colunaData(const QString& campo, const QString& titulo);
controls::GridColumn colunaDataHora(const QString& campo, const QString& titulo);
controls::GridColumn colunaZeros(const QString& campo, const QString& titulo, int largura);

}  // namespace kdv::contracts
