#pragma once
// "Iniciando a Viagem": starts one of the new trips of a monitoring, after the start date and,
// when the vehicle's position is known, its distance from the origin city were checked.

#include "trips/CicloViagem.h"

class TfrmViagInicia : public kdv::trips::CicloViagem {
    Q_OBJECT
    Q_PROPERTY(double VlUltPosLat MEMBER VlUltPosLat)
    Q_PROPERTY(double VlUltPosLong MEMBER VlUltPosLong)
public:
    explicit TfrmViagInicia(QWidget* owner = nullptr);

    // The vehicle's last position; 0 and 0 when unknown.
    double VlUltPosLat = 0;
    double VlUltPosLong = 0;

    QLineEdit* dfDataIni;

    bool Inicializa() override;
    void pbConfirmaClick() override;

private:
    // Runs the procedure and shows its answer; the note of a start far from the origin follows a
    // start that went through.
    void inicia(const QDateTime& inicio, int km);
};
