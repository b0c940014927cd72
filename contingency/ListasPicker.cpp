#include "contingency/ListasPicker.h"

#include <QEvent>
#include <QPushButton>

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

void CargaAdiada::agenda(int cd) {
    cd_ = cd;
    pendente_ = true;
    if (!timer_->isActive())
        timer_->start();
}

void CargaAdiada::garante() {
    if (!pendente_)
        return;
    pendente_ = false;
    timer_->stop();
    le_(cd_);
}

void preencheLista(controls::StringGrid& grade, const QList<QStringList>& linhas) {
    grade.unselectAllRows();
    grade.setRows(int(linhas.size()) + 1);
    if (linhas.isEmpty()) {
        grade.clearRow(1);
        return;
    }
    for (int r = 0; r < linhas.size(); ++r)
        for (int c = 0; c < linhas[r].size() && c < grade.cols(); ++c)
            grade.setCell(c, r + 1, linhas[r][c]);
}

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

namespace {

class FiltroMostrar : public QObject {
public:
    FiltroMostrar(QWidget* pagina, std::function<void()> acao)
        : QObject(pagina), acao_(std::move(acao)) {}

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override {
        if (evento->type() == QEvent::Show && alvo == parent())
            forms::guarded(acao_);
        return QObject::eventFilter(alvo, evento);
    }

private:
    std::function<void()> acao_;
};

}  // namespace

void aoMostrar(QWidget* pagina, std::function<void()> acao) {
    pagina->installEventFilter(new FiltroMostrar(pagina, std::move(acao)));
}

}  // namespace kdv::contingency
