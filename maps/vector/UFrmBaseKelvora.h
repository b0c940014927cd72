#pragma once
// TfrmBaseKelvora: the base of the vector-map windows. Records in the map-usage log when the
// window is shown (an opening row, whose id it keeps) and when it is hidden or goes (one
// closing row).

#include "platform/forms/Form.h"

namespace kdv::maps {
class LogUtilizacaoMapa;
}

namespace kdv::maps::vector {

class TfrmBaseKelvora : public forms::Form {
    Q_OBJECT
public:
    explicit TfrmBaseKelvora(QWidget* owner = nullptr);
    ~TfrmBaseKelvora() override;

    // The open usage row; -1 while none is open.
    int IdAberturaMapa() const;

private:
    LogUtilizacaoMapa* logUso_;
};

}  // namespace kdv::maps::vector
