#pragma once
// A register's small child list, described by data: its statements, grid columns, choice lists,
// stamps and numbering, shown as one panel (grid, "+" and "-"). The rows stay pending in a data
// set of cached updates until the register writes them with its main row.

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <utility>

#include "core/forms/Carimbos.h"
#include "platform/base/MessageService.h"
#include "platform/controls/DataSetTableModel.h"
#include "platform/data/DataSet.h"
#include "platform/db/Connection.h"

class QFormLayout;
class QPushButton;
class QVBoxLayout;

namespace kdv::controls {
class DBGrid;
}

namespace kdv::forms {

// A list the operator picks a column's value from.
struct ListaEscolha {
    QString nome;
    QString sql;    // may take parameters (see SubCadastro::abreEscolha)
    QString chave;  // the value taken
    QString texto;  // the text of the drop-down
    // A drop-down of several columns (the texto field among them, `mostrada`); none: one.
    QList<controls::LookupColumn> colunas = {};
    int mostrada = 0;
    int larguraLista = 0;  // pixels of the open drop-down; 0: as wide as its columns
};

struct ColunaSubCadastro {
    QString campo{};
    QString titulo{};
    // A choice list: the cell is picked from its drop-down.
    QString escolha{};
    // The row's field the cell shows instead of the value (the choice's text read with the
    // row); without one a choice column shows the choice list's text for the value.
    QString mostra{};
    // Choice-list fields copied into the row's fields when a value is picked (list, row).
    QList<std::pair<QString, QString>> copia{};
    // Editable only on rows not saved yet (the parent key still empty).
    bool soEmNovas = false;
    // A pick posts the row at once.
    bool postaAoEscolher = false;
    // Shown only: a text made from the row (the field is not edited).
    std::function<QVariant(const data::RecordView&)> calculada{};
    bool somenteLeitura = false;
    // Shown as a check box: 1 checked, 0 unchecked.
    bool caixa = false;
    // Editable in that row (with the rules above); none: always.
    std::function<bool(const data::RecordView&)> editavelNaLinha{};
    // How the cell is typed: mask, length, capitals, accepted text.
    controls::GridCellEdit digitacao{};
};

// When the list's changes reach the database.
enum class GravacaoSubCadastro {
    ComODono,      // with the main row's save (prepara, then the register applies them)
    ACadaPost,     // each posted or deleted row at once; the list is read again
    PropriaSalva,  // the list's own "save" posts and writes the row, "delete" deletes at once
};

// How a row is edited: in the grid's cells, or in entry controls below the grid in modes 0
// resting, 1 adding and 2 changing the chosen row.
enum class EdicaoSubCadastro { Grade, Controles };

// An entry control of a list edited in modes.
struct EntradaSubCadastro {
    enum class Tipo { Texto, Lista, Marca };
    QString campo;
    QString legenda;
    Tipo tipo = Tipo::Texto;
    int tamanho = 0;           // the edit's characters (0: no limit)
    QStringList itens;         // Lista: item i stores i + 1
    QString vazia;             // the warning when it is left empty (blank text, no item)
    QString recusados;         // characters dropped as they are typed
    bool novaMarcada = false;  // a Marca ticked when adding
};

// A value one main row may hold once: sql takes :PAI and :VALOR and finds the rows holding it.
// A changed row's own value is no duplicate (the database is not asked).
struct DuplicidadeSubCadastro {
    QString campo;
    QString sql;
    QString mensagem;
    QString titulo = QStringLiteral("Atenção");
    ui::MsgIcon icone = ui::MsgIcon::Warning;
    bool limpa = false;  // the field is emptied after the message
};

// The texts of a question the list asks before it acts (empty: not asked).
struct PerguntaSubCadastro {
    QString titulo{};
    QString vazia{};     // the warning on an empty list
    QString confirma{};  // the Yes/No question
    QString sucesso{};   // the information after it was done
    QString falha{};     // the prefix of an error's text (a line break between)
};

// The hints of the list's buttons (empty: the button is not shown, "+" and "-" always are).
struct BotoesSubCadastro {
    QString adiciona{};
    QString remove{};
    QString salva{};
    QString cancela{};
    QString exporta{};
};

struct DescricaoSubCadastro {
    QString nome;
    QString select;  // the rows of one main row, whose key is the parameter :PAI
    QString insert;
    QString update;  // :OLD_ values key the row as read
    QString exclusao;
    QString chavePai;  // the field that takes the main row's key
    Carimbos carimbos;
    // A number per main row: rows without one get the ones after the highest, in list order.
    QString numeracao;
    // Values every row takes at the save where its field is empty.
    QList<std::pair<QString, QVariant>> fixos;
    QList<ColunaSubCadastro> colunas;
    QList<ListaEscolha> escolhas;
    // The row's own key: drawn from the key generator's counter of that name when a new row is
    // posted; without a counter the database generates it (or the row has none).
    QString chave;
    QString contador;

    GravacaoSubCadastro gravacao = GravacaoSubCadastro::ComODono;
    EdicaoSubCadastro edicao = EdicaoSubCadastro::Grade;
    QList<EntradaSubCadastro> entradas;
    bool alteraPorDuploClique = false;  // modes: a double click on a row starts changing it
    bool reabreAoGravar = true;         // written rows are read again from the database
    // Fields that find the written row again after the list is read (none: the key).
    QStringList localiza;
    // A field a row cannot be posted without: such a row is dropped without a message.
    QString exigido;
    QList<DuplicidadeSubCadastro> duplicidades;
    QString falhaGravacao;  // the prefix of a write error's text (empty: the error as it comes)
    PerguntaSubCadastro perguntaExclusao;
    PerguntaSubCadastro exportacao;  // export of the grid: sucesso and a file filter below
    QString filtroExportacao;        // the file dialog's filter ("Arquivos Excel|*.xls")
    QString extensaoExportacao;
    BotoesSubCadastro botoes;
    QString filtro;  // the row filter filtra() switches (a filter expression)
};

class SubCadastro : public QObject {
    Q_OBJECT
public:
    // pai: the page or group the panel fills. operador: the code the stamps write.
    SubCadastro(DescricaoSubCadastro descricao, QWidget* pai, std::function<int()> operador);
    // The same over a data set the caller owns (a register's main query): its update statements
    // are set from the description.
    SubCadastro(DescricaoSubCadastro descricao, QWidget* pai, std::function<int()> operador,
                data::DataSet* dados);

    const DescricaoSubCadastro& descricao() const { return descricao_; }
    data::DataSet* dados() const { return dados_; }
    data::DataSet* escolha(const QString& nome) const;

    QWidget* painel() const { return painel_; }
    controls::DBGrid* grade() const { return grade_; }
    QPushButton* pbAdiciona() const { return pbAdiciona_; }
    QPushButton* pbRemove() const { return pbRemove_; }
    // Where a register puts the list's fields below the grid.
    QVBoxLayout* corpo() const { return corpo_; }

    // The rows of the main row with that key; what was pending is dropped.
    void abre(const QVariant& pai);
    // The same with every parameter of the statement given (:PAI among them when it takes it).
    void abre(const db::Params& params);
    // Every choice list whose statement takes no parameters.
    void abreEscolhas();
    void abreEscolha(const QString& nome, const db::Params& params = {});

    // "+": a row is appended and the grid's first column focused (unless podeAdiciona refuses).
    void adiciona();
    // "-": the current row is deleted when the list is not empty.
    void remove();

    // At the save: rows without the main row's key get it, then the numbers and fixed values.
    void prepara(const QVariant& chave);
    // The list's own checks (valida), False after the message of the first that refuses.
    bool valida() const { return !regras || regras(); }

    // The choice-list row holding that value (-1: none).
    int linhaDaEscolha(const QString& nome, const QVariant& valor) const;

    // --- lists that write themselves (gravacao) and lists edited in modes (edicao)
    QPushButton* pbSalva() const { return pbSalva_; }
    QPushButton* pbCancela() const { return pbCancela_; }
    QPushButton* pbExporta() const { return pbExporta_; }
    QWidget* entrada(const QString& campo) const;
    QFormLayout* formEntradas() const { return formEntradas_; }
    int modo() const { return modo_; }
    // Mode 0 empties the entry controls; the controls follow the mode and ativo.
    void defineModo(int modo);
    // Save: the row being edited (grid) or the entry controls (modes) checked, posted and
    // written; false when a check or the write stopped it (the row stays pending).
    bool salva();
    void cancela();
    void exporta();
    // Writes what is posted and not written yet; false after the error's message.
    bool grava();
    // Reads the list again with the parameters it was opened with.
    void reabre();
    // The descriptor's row filter on or off.
    void filtra(bool ligado);
    // The duplicate tests of the row being edited or of the entry controls (modes); false after
    // the message of the first that finds one.
    bool semDuplicidade();
    // The buttons and controls follow the list's state.
    void atualizaBotoes();
    bool editando() const;

    // --- what a register adds
    std::function<bool()> podeAdiciona;
    // Before a row is posted, ahead of its key and stamps (a throw refuses the post).
    std::function<void()> antesDePostar;
    // A value picked for a column; False refuses it (after the rule's message).
    std::function<bool(const QString& campo, const QVariant& valor)> aceita;
    std::function<bool()> regras;
    // Colours of every cell of a row (invalid: the grid's own).
    std::function<QColor(const data::RecordView&)> fundo;
    std::function<QColor(const data::RecordView&)> letra;
    std::function<bool(const data::RecordView&)> negrito;
    // The list may be edited at all (a main row loaded, a switch ticked); none: always.
    std::function<bool()> ativo;
    // A row just appended by "+" (its starting values).
    std::function<void()> aoAdicionar;
    // The save's own checks of the row (grid) or of the entry controls (modes), after their
    // emptiness and before the duplicates; false after the message.
    std::function<bool()> validaLinha;
    // Before the save checks anything; false stops it.
    std::function<bool()> antesDeSalvar;
    // The buttons and controls were set for the list's state (a register's own controls follow).
    std::function<void()> estadoMudou;
    // A write's error (prefixo: the list's text before it); none: an error box.
    std::function<void(const QString& prefixo, const QString& erro)> erroGravacao;
    // Where a duplicate found in the grid sends the focus (the field's column).
    std::function<void(const QString& campo)> focoDuplicidade;

private:
    void antesDoPost();
    bool escolhe(const ColunaSubCadastro& coluna, data::Field& campo, const QString& valor);
    void montaEntradas();
    void salvaBotao() { salva(); }
    void depoisDoPost();
    void erro(const QString& prefixo, const std::exception& e);
    bool duplicado(const DuplicidadeSubCadastro& d, const QVariant& valor, const QVariant& antes);
    QVariant valorEntrada(const EntradaSubCadastro& e) const;

    DescricaoSubCadastro descricao_;
    data::DataSet* dados_;
    QList<std::pair<QString, data::DataSet*>> escolhas_;
    QWidget* painel_;
    controls::DBGrid* grade_;
    QPushButton* pbAdiciona_;
    QPushButton* pbRemove_;
    QVBoxLayout* corpo_;
    std::function<int()> operador_;
    QPushButton* pbSalva_ = nullptr;
    QPushButton* pbCancela_ = nullptr;
    QPushButton* pbExporta_ = nullptr;
    QFormLayout* formEntradas_ = nullptr;
    QList<std::pair<QString, QWidget*>> entradas_;
    db::Params params_;
    int modo_ = 0;
    bool gravando_ = false;
};

}  // namespace kdv::forms
