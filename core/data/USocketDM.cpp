/*
 * Registers the module in the global SocketDM and answers the socket's events through the
 * callbacks envia and fecha, each skipped when unset.
 */
#include "core/data/USocketDM.h"

namespace kdv::data {

TSocketDM* SocketDM = nullptr;

TSocketDM::TSocketDM(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("SocketDM"));
    SocketDM = this;
}

TSocketDM::~TSocketDM() {
    // A newer instance may have taken the pointer; then it stays.
    if (SocketDM == this)
        SocketDM = nullptr;
}

void TSocketDM::SocketClientConnect() {
    if (envia)
        envia(TextoPendente);
}

void TSocketDM::SocketClientWrite() {
    if (fecha)
        fecha();
    Ocupado = false;
}

void TSocketDM::SocketClientError(int& codigoErro) {
    codigoErro = 0;
    Ocupado = false;
}

}  // namespace kdv::data
