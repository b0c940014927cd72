#include "app/MPrincPas.h"

#include <QMdiArea>

TfrmModPrincPas::TfrmModPrincPas(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmModPrincPas"));
    setWindowTitle(QStringLiteral("KDV - Sistema de Gerenciamento de Risco"));
    mdiArea_ = new QMdiArea(this);
    mdiArea_->setObjectName(QStringLiteral("MDIArea"));
    setCentralWidget(mdiArea_);
    resize(1024, 700);
}
