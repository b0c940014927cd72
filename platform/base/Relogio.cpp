/*
 * Keeps one clock function for the whole process: agoraMs calls it, and setRelogio swaps it and
 * hands back the one before.
 */
#include "platform/base/Relogio.h"

#include <QElapsedTimer>

namespace kdv::base {

namespace {

qint64 relogioSistema() {
    // Started by the first reading, which therefore gives about 0.
    static QElapsedTimer inicio = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return inicio.elapsed();
}

Relogio& atual() {
    static Relogio r = relogioSistema;
    return r;
}

}  // namespace

qint64 agoraMs() {
    return atual()();
}

Relogio setRelogio(Relogio relogio) {
    Relogio antigo = atual();
    atual() = relogio ? std::move(relogio) : Relogio(relogioSistema);
    return antigo;
}

}  // namespace kdv::base
