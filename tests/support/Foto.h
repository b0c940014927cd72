#pragma once
// A window's picture for the operator's look: saved as <name>.png in the folder named by
// KDV_SCREENSHOT_DIR, nothing when it is not set.

#include <QWidget>

namespace kdv::test {

inline void foto(QWidget& janela, const QString& nome) {
    if (qEnvironmentVariableIsSet("KDV_SCREENSHOT_DIR"))
        janela.grab().save(qEnvironmentVariable("KDV_SCREENSHOT_DIR") + QLatin1Char('/') + nome +
                           QStringLiteral(".png"));
}

}  // namespace kdv::test
