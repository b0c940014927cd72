#include "platform/forms/WindowRegistry.h"
#include "trips/UConsViag.h"
#include "trips/USelMot.h"

namespace kdv::trips {

// The trip windows made by class name: the consult behind the main window's F1, and the driver
// picker.
void registraJanelas() {
    forms::WindowRegistry::registerClass<TfrmConsAutEmb>(QStringLiteral("TfrmConsAutEmb"));
    forms::WindowRegistry::registerClass<TfrmSelMot>(QStringLiteral("TfrmSelMot"));
}

}  // namespace kdv::trips
