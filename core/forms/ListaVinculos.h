#pragma once
// A two-list picker over link tables: the rows still available to an owner (a customer, a rule)
// on the left, the rows linked to it on the right, read from the database with the owner's key
// bound. What differs between lists is told by a descriptor: the loading statements, each move's
// write, the question asked first, the rights gate, whether the screen reloads or moves the rows
// itself, and the texts. A move's statements run in one transaction: all rows or none; a failure
// is shown and the lists are read again, so the screen always agrees with the database.
//
// Bound in every statement: :DONO (the owner's key, under the descriptor's name), :CDOP (the
// operator), :AGORA (the workstation's date and time); per row :CODIGO (the row's key); in one
// call :CODIGOS (the keys joined by ",").

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>

#include "platform/controls/TwoListPicker.h"
#include "platform/db/Connection.h"

class QWidget;

namespace kdv::forms {

// Which rows of the source a single move takes (a move of all rows takes every row).
enum class LinhasMovidas {
    Selecionadas,        // the rows the operator selected
    SelecionadasEAtual,  // those and the current row
    SoAtual,             // the current row alone, whatever else is selected
};

// How a move reaches the database.
enum class ModoEscrita {
    PorLinha,    // the statements once per row, in list order
    UmaChamada,  // the statements once, with the keys joined by ","
    DoDono,      // the statements once for the owner, whatever the rows (remove all)
};

// What the screen does after the move was written.
enum class AposMover {
    Recarrega,   // both lists read again
    MoveNaTela,  // the rows move between the grids (MoveLinhasGrid), nothing is read
};

struct MovimentoVinculos {
    LinhasMovidas linhas = LinhasMovidas::Selecionadas;
    ModoEscrita modo = ModoEscrita::PorLinha;
    QStringList sql;     // run in this order; none: the move is not offered
    db::Params valores;  // bound besides the standard values
    AposMover apos = AposMover::Recarrega;
    bool exigeLinhas = true;  // with an empty source the move writes nothing (the lists reload)
};

// The moves of one target list.
struct MovimentosAlvo {
    MovimentoVinculos umDentro, todosDentro, umFora, todosFora;
};

// When the moves are written.
enum class Gravacao {
    Imediata,   // each move at once, in a transaction of its own
    AteSalvar,  // the rows only move on the screen; the window's own save writes the lists
};

struct DescricaoVinculos {
    controls::PickerDescriptor picker;  // grids, columns, buttons, hints, counters, type-ahead
    int colunaChave = 1;
    QString nomeDono = QStringLiteral("CDCLI");
    db::Params valores;  // bound in every statement, reads and writes
    QString sqlDisponiveis;
    QStringList sqlVinculados;  // one per target
    // The fields shown in the grid's columns, by name; empty: the result's columns in order.
    QStringList campos;
    QList<MovimentosAlvo> movimentos;  // one per target
    Gravacao gravacao = Gravacao::Imediata;
    // Asked before every move (Yes/No, No the default); No writes nothing and reloads.
    QString pergunta;
    QString tituloPergunta;
    // The rights gate of a move: false and a click does nothing. None: always.
    std::function<bool()> podeMover;
    // The buttons enabled (an owner shown is needed too). None: always.
    std::function<bool()> habilita;
    // The remove buttons also need rows in their list.
    bool removeSoComLinhas = false;
    // A failed move's message; none: the database error box.
    std::function<void(const std::exception&)> mostraErro;
    // Lists kept until the save: told after every move that changed the lists (a pending flag).
    std::function<void()> aoMover;
    // The column whose "1" shows a row as suggested, in green; -1: none.
    int colunaSugerido = -1;
};

class ListaVinculos : public QObject {
public:
    // dono: the owner's key (0 or less: none shown).
    ListaVinculos(DescricaoVinculos descricao, std::function<int()> dono, QWidget* parent);

    controls::TwoListPicker* picker() const { return picker_; }
    const DescricaoVinculos& descricao() const { return d_; }

    // Reads both lists for the owner shown (none: empties them), then the buttons and counters.
    void carrega();
    // Empties every list.
    void limpa();
    // The buttons as the gate and the lists say.
    void habilitaBotoes();
    // Runs a move as its button would.
    void move(const controls::PickerMove& m);
    // Paints the suggested rows of every list in green, the others in the grid's own colour.
    void pintaSugeridos();

private:
    bool executa(const controls::PickerMove& m, const MovimentoVinculos& mov,
                 controls::StringGrid& origem);
    void grava(const MovimentoVinculos& mov, const QStringList& codigos);
    void moveNaTela(const controls::PickerMove& m);

    DescricaoVinculos d_;
    std::function<int()> dono_;
    controls::TwoListPicker* picker_ = nullptr;
};

// The grid holds the rows (columns in order) and nothing else; none: one blank row.
void preencheLista(controls::StringGrid& grade, const QList<QStringList>& linhas);

// Runs acao each time the page is shown (its tab chosen, or the window shown on it).
void aoMostrar(QWidget* pagina, std::function<void()> acao);

}  // namespace kdv::forms
