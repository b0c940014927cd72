#pragma once
// Builds the embedded demo installation (settings file and databases) when it is missing.

#include <QString>

namespace kdv::demo {

// Creates what is missing of the demo installation in programDir: the settings file at
// settingsFile and the embedded databases. True when the installation is usable.
bool ensureDemoInstallation(const QString& programDir, const QString& settingsFile,
                            QString* error = nullptr);

}  // namespace kdv::demo
