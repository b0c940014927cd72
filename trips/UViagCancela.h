#pragma once
// "Cancelando a Viagem": cancels a trip not yet started, with the operator's reason, and the
// monitoring with it when that trip was its last.

#include "trips/CicloViagem.h"

class TfrmViagCancela : public kdv::trips::CicloViagem {
    Q_OBJECT
    Q_PROPERTY(int CdViag MEMBER CdViag)
    Q_PROPERTY(QDateTime DtFimMonit MEMBER DtFimMonit)
public:
    explicit TfrmViagCancela(QWidget* owner = nullptr);

    // The trip listed when no monitoring is given.
    int CdViag = 0;
    QDateTime DtFimMonit;  // the monitoring's planned end

    QLineEdit* dfMotCan;

    bool Inicializa() override;
    void pbConfirmaClick() override;
};
