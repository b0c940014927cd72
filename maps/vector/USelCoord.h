#pragma once
// TfrmSelCoord ("Seleciona Coordenadas"): asks for a latitude and a longitude as degrees,
// minutes, seconds and hemisphere, and answers them in decimal degrees.

#include "platform/forms/Form.h"

class QLineEdit;
class QPushButton;

namespace kdv::maps::vector {

class TfrmSelCoord : public forms::Form {
    Q_OBJECT
public:
    explicit TfrmSelCoord(QWidget* owner = nullptr);

    // Shows the dialog modally; true on OK with both coordinates read (digits that cannot be
    // read count as 0 degrees). Both results are 0 otherwise.
    static bool Execute(double& latitude, double& longitude);

    QLineEdit* edLatitude;
    QLineEdit* edLongitude;
    QPushButton* btOK;
    QPushButton* btCancela;

private:
    // The typed text as the mask keeps it (literals saved, blanks as spaces).
    static QString textoDe(const QLineEdit* edit, const QString& mascara);
};

}  // namespace kdv::maps::vector
