#pragma once
// What the rule window's two-list parts share: a read that waits for the window to be idle (a
// run of moves between rules reads once, for the rule the window stops on), a read that waits
// for its tab to be shown, the filling of a list from rows, and the default button while a list
// has the focus.

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <functional>

#include "core/forms/ListaVinculos.h"

class QWidget;
class TfrmCadContingencia;

namespace kdv::controls {
class StringGrid;
struct PickerDescriptor;
}  // namespace kdv::controls

namespace kdv::contingency {

class CargaAdiada {
public:
    // le: the read of the rule (cd below 1: a rule not saved yet).
    CargaAdiada(QObject* dono, std::function<void(int)> le);
    // Asks for the rule's read at the next idle moment.
    void agenda(int cd);
    // Runs a waiting read now (before a move, a save or a look at the lists).
    void garante();
    bool pendente() const { return pendente_; }

private:
    QTimer* timer_;
    std::function<void(int)> le_;
    int cd_ = 0;
    bool pendente_ = false;
};

// The read of a list that only its tab shows: asked for while the tab is hidden, it waits for
// the tab to be shown (a run of moves on other tabs reads nothing) or for garante, before
// anything uses the list.
class CargaAoMostrar {
public:
    // releAoMostrar: the tab reads its list each time it is shown, waiting or not (a list that
    // only shows the database; one holding the operator's changes reads only a waiting read).
    CargaAoMostrar(QWidget* pagina, std::function<void()> le, bool releAoMostrar);
    // Reads now when the tab is shown, otherwise when it is next shown.
    void pede();
    // Runs a waiting read now.
    void garante();

private:
    void le();

    QPointer<QWidget> pagina_;
    std::function<void()> le_;
    bool pendente_ = false;
    QObject vida_;
};

// The part each open window made, for the save steps that reach it through the window.
template <class Parte>
class PartePorJanela {
public:
    PartePorJanela() { lista().append(static_cast<Parte*>(this)); }
    ~PartePorJanela() { lista().removeAll(static_cast<Parte*>(this)); }
    static Parte* de(const TfrmCadContingencia& janela) {
        for (Parte* p : lista())
            if (p->janela_ == &janela)
                return p;
        return nullptr;
    }

protected:
    TfrmCadContingencia* janela_ = nullptr;

private:
    static QList<Parte*>& lista() {
        static QList<Parte*> l;
        return l;
    }
};

// The text without its trailing blanks.
inline QString semBrancosADireita(QString texto) {
    while (!texto.isEmpty() && texto.back().isSpace())
        texto.chop(1);
    return texto;
}

using forms::preencheLista;

// A list with the focus takes the window's default button away, so that Enter stays in the
// list; leaving gives it back (save while editing, search otherwise).
void ligaFocoLista(controls::PickerDescriptor& d, TfrmCadContingencia& janela);

using forms::aoMostrar;

}  // namespace kdv::contingency
