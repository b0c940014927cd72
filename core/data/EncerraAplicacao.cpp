#include "core/data/EncerraAplicacao.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace kdv::data {

namespace {

void quitWhenLoopRuns() {
    // Queued: quit() does nothing before the loop runs, and start-up has not reached it yet.
    if (auto* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
}

EncerraAplicacaoFn& step() {
    static EncerraAplicacaoFn current = quitWhenLoopRuns;
    return current;
}

bool g_requested = false;

}  // namespace

EncerraAplicacaoFn setEncerraAplicacao(EncerraAplicacaoFn newStep) {
    EncerraAplicacaoFn old = std::move(step());
    step() = newStep ? std::move(newStep) : EncerraAplicacaoFn(quitWhenLoopRuns);
    return old;
}

void EncerraAplicacao() {
    g_requested = true;
    step()();
}

bool EncerramentoPedido() {
    return g_requested;
}

void LimpaEncerramento() {
    g_requested = false;
}

}  // namespace kdv::data
