#include "maps/vector/UFrmBaseKelvora.h"

#include "maps/web/LogUtilizacaoMapa.h"

namespace kdv::maps::vector {

TfrmBaseKelvora::TfrmBaseKelvora(QWidget* owner)
    : forms::Form(owner), logUso_(new LogUtilizacaoMapa(this, QualMapa::Vetorial)) {}

// The log closes its row as it goes with the window: hidden first, then destroyed, one row.
TfrmBaseKelvora::~TfrmBaseKelvora() = default;

int TfrmBaseKelvora::IdAberturaMapa() const {
    return logUso_->IdAberturaMapa();
}

}  // namespace kdv::maps::vector
