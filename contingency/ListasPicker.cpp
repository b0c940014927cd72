/*
 * Delays list reads until they are needed. CargaAdiada waits on a zero-interval timer and
 * CargaAoMostrar on its page; in both a pending flag merges repeated requests into one read, and
 * garante runs that read early. ligaFocoLista ties a list's focus to the window's default button.
 */
#include "contingency/ListasPicker.h"

#include <QPushButton>
#include <QWidget>

#include "contingency/UCadContingNew.h"
#include "core/forms/RegisterCommon.h"
#include "platform/controls/StringGrid.h"
#include "platform/controls/TwoListPicker.h"

namespace kdv::contingency {

CargaAdiada::CargaAdiada(QObject* dono, std::function<void(int)> le)
    : timer_(new QTimer(dono)), le_(std::move(le)) {
    timer_->setSingleShot(true);
    timer_->setInterval(0);
    QObject::connect(timer_, &QTimer::timeout, timer_, [this] { garante(); });
}

// The last code wins: agenda(5) and then agenda(7) before the timer fires read only rule 7.
void CargaAdiada::agenda(int cd) {
    cd_ = cd;
    pendente_ = true;
    if (!timer_->isActive())
        timer_->start();
}

void CargaAdiada::garante() {
    if (!pendente_)
        return;
    // Cleared before the read, so that a garante called from within le_ does not start it again.
    pendente_ = false;
    timer_->stop();
    le_(cd_);
}

CargaAoMostrar::CargaAoMostrar(QWidget* pagina, std::function<void()> le, bool releAoMostrar)
    : pagina_(pagina), le_(std::move(le)) {
    // The page may outlive the list's part (a window closing frees its parts first).
    aoMostrar(pagina, [this, releAoMostrar, viva = QPointer<QObject>(&vida_)] {
        if (!viva)
            return;
        if (releAoMostrar)
            this->le();
        else
            garante();
    });
}

void CargaAoMostrar::pede() {
    if (pagina_ && pagina_->isVisible())
        le();
    else
        pendente_ = true;
}

void CargaAoMostrar::garante() {
    if (pendente_)
        le();
}

void CargaAoMostrar::le() {
    pendente_ = false;
    le_();
}

// The callbacks hold a guarded pointer and do nothing once the window is gone.
void ligaFocoLista(controls::PickerDescriptor& d, TfrmCadContingencia& janela) {
    QPointer<TfrmCadContingencia> w(&janela);
    d.focus = [w](bool entrou) {
        if (!w)
            return;
        if (entrou)
            w->setDefaultButton(nullptr);
        else
            w->setDefaultButton(w->editando() ? w->pbSalva : w->pbPesquisa);
    };
    d.status = [w](const QString& texto) {
        if (w)
            w->MsgStatus(texto);
    };
}

}  // namespace kdv::contingency
