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
#include "platform/data/DataSet.h"
#include "platform/db/Connection.h"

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
};

struct ColunaSubCadastro {
    QString campo;
    QString titulo;
    // A choice list: the cell is picked from its drop-down.
    QString escolha;
    // The row's field the cell shows instead of the value (the choice's text read with the
    // row); without one a choice column shows the choice list's text for the value.
    QString mostra;
    // Choice-list fields copied into the row's fields when a value is picked (list, row).
    QList<std::pair<QString, QString>> copia;
    // Editable only on rows not saved yet (the parent key still empty).
    bool soEmNovas = false;
    // A pick posts the row at once.
    bool postaAoEscolher = false;
    // Shown only: a text made from the row (the field is not edited).
    std::function<QVariant(const data::RecordView&)> calculada;
    bool somenteLeitura = false;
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
};

class SubCadastro : public QObject {
    Q_OBJECT
public:
    // pai: the page or group the panel fills. operador: the code the stamps write.
    SubCadastro(DescricaoSubCadastro descricao, QWidget* pai, std::function<int()> operador);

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

private:
    void antesDoPost();
    bool escolhe(const ColunaSubCadastro& coluna, data::Field& campo, const QString& valor);

    DescricaoSubCadastro descricao_;
    data::DataSet* dados_;
    QList<std::pair<QString, data::DataSet*>> escolhas_;
    QWidget* painel_;
    controls::DBGrid* grade_;
    QPushButton* pbAdiciona_;
    QPushButton* pbRemove_;
    QVBoxLayout* corpo_;
    std::function<int()> operador_;
};

}  // namespace kdv::forms
